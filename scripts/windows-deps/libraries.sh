# How each library is cross-built. Sourced by build-windows-deps, which sets
# $cache, $jobs, $host, $cc, $cxx, $stamp and defines log() and nice_run().

# Bump when a recipe changes in a way its options do not show.
recipe_revision=1

declare -A keyed_dirs

keyed_dir() { echo "${keyed_dirs[$1]}"; }

# Sets keyed_dirs[$1] from the library name, its version $2 and every text
# after it (options, toolchain); returns 0 when that directory is complete.
key_library() {
  local name=$1 version=$2 hash
  shift 2
  hash=$(printf '%s\n' "$recipe_revision" "$name" "$version" "$@" | sha256sum | cut -c1-12)
  keyed_dirs[$name]="$cache/$name-$version-$hash"
  [[ -f ${keyed_dirs[$name]}/$stamp ]]
}

# Starts a fresh install directory and build directory for library $1;
# prints the build directory.
fresh_dirs() {
  local prefix=${keyed_dirs[$1]} build="$cache/build/$1"
  rm -rf "$prefix" "$build"
  mkdir -p "$prefix" "$build"
  echo "$build"
}

# Marks library $1 complete, last, and drops what only the build needed,
# with what failed or interrupted builds of it left behind (the caller holds
# the cache's lock, so no other build is under way).
finish_library() {
  local prefix=${keyed_dirs[$1]} other
  rm -rf "$cache/build/$1" "$cache/src/$1"
  date -u +%FT%TZ >"$prefix/$stamp"
  for other in "$cache/$1"-*; do
    [[ -f $other/$stamp ]] || rm -rf "$other"
  done
  log "$1 ready in $prefix"
}

# Runs one build step with its output in file $2, and tells how long it took
# or, when it failed, how the output ends.
step() {
  local what=$1 output=$2 start=$SECONDS
  shift 2
  log "$what..."
  if ! "$@" >"$output" 2>&1; then
    log "$what failed; the end of $PWD/$output:"
    tail -n 40 "$output" >&2
    return 1
  fi
  log "$what took $((SECONDS - start)) s"
}

libxml2_options=(
  --disable-shared --enable-static
  --without-python --without-zlib --without-lzma --without-iconv --without-icu
  --without-http --without-ftp --without-modules --without-threads
  --without-debug
)

build_libxml2() {
  local toolchain=$1 version source build prefix
  version=$(source_version libxml2)
  if key_library libxml2 "$version" "$toolchain" "${libxml2_options[@]}"; then
    log "libxml2 $version already built"
    return
  fi
  prefix=$(keyed_dir libxml2)
  build=$(fresh_dirs libxml2)
  source=$(unpack_source libxml2 "$version" "$cache/src/libxml2")
  # Debian's patches leave Makefile.am newer than Makefile.in, and make would
  # then run automake, which the build does not need and may not have.
  touch "$source/aclocal.m4"
  sleep 1
  touch "$source/configure" "$source/config.h.in"
  find "$source" -name Makefile.in -exec touch {} +
  (
    cd "$build"
    step "libxml2 configure" configure.log nice_run "$source/configure" \
      --host="$host" --build="$(uname -m)-pc-linux-gnu" --prefix="$prefix" \
      CC="$cc" "${libxml2_options[@]}"
    step "libxml2 make" make.log nice_run make -j"$jobs"
    step "libxml2 install" install.log make install
  )
  finish_library libxml2
}

gtest_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DBUILD_GMOCK=ON -Dgtest_force_shared_crt=OFF
)

# GoogleTest from the sources libgtest-dev installs, so the Windows tests use
# the same version as the Linux ones.
build_gtest() {
  local toolchain=$1 version source=/usr/src/googletest build prefix
  version=$(dpkg-query -W -f='${Version}' libgtest-dev 2>/dev/null) || {
    log "libgtest-dev is missing: run scripts/install-deps first"
    exit 1
  }
  if key_library gtest "$version" "$toolchain" "${gtest_options[@]}"; then
    log "gtest $version already built"
    return
  fi
  prefix=$(keyed_dir gtest)
  build=$(fresh_dirs gtest)
  (
    cd "$build"
    step "gtest configure" configure.log cmake -S "$source" -B . \
      -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${gtest_options[@]}"
    step "gtest make" make.log nice_run cmake --build . -j"$jobs"
    step "gtest install" install.log cmake --install .
  )
  finish_library gtest
}

# wxMSW with only what the launcher uses: the application object, the command
# line parser, the log with its message box and log dialog (which needs the
# list, button, static and collapsible-pane controls and the art provider),
# files and names. No third-party library: the launcher shows no images.
wxmsw_options=(
  --disable-shared --disable-tests --enable-unicode
  --disable-all-features
  --without-libpng --without-libjpeg --without-libtiff --without-zlib
  --without-expat --without-regex --without-liblzma --without-libcurl
  --without-opengl --without-nanosvg --without-libxpm --without-libnotify
  --without-libmspack --without-sdl
  --enable-log --enable-cmdline --enable-file --enable-ffile
  --enable-longlong --enable-datetime
  # The charsets by name: a translation catalog says it is UTF-8, and without
  # the font mapper the toolkit would read it in the ANSI code page.
  --enable-fontmap
  --enable-threads --enable-dynlib --enable-dynamicloader
  --enable-loggui --enable-logdialog --enable-msgdlg
  --enable-button --enable-listctrl --enable-imaglist --enable-textctrl
  --enable-stattext --enable-statbmp --enable-statline --enable-collpane
  --enable-artstd --enable-image --enable-xpm --enable-display
  # Needed whatever the options say: wxDateTime reads the first weekday from
  # the registry, every top-level window has a system menu (and wxMenu needs
  # wxMenuBar), wxBitmap checks alpha through wxDIB and wxListCtrl shows
  # tooltips; the date control's source needs wxString from the locale code
  # and the text control a function built only with OLE (which needs
  # wxDataObject and streams, and turns on OLE automation, which needs
  # wxVariant).
  --enable-regkey --enable-menus --enable-menubar --enable-wxdib
  --enable-tooltips --enable-intl --enable-ole --enable-dataobj --enable-streams
  --enable-variant
  # Left on by --disable-all-features; accessibility would need OLE.
  --disable-accessibility --disable-hotkey --disable-metafile
  # The launcher's list of messages: its details box and its Copy and Save
  # buttons. The file dialog's sources need the directory control's tree and
  # choice (the tree needs timers), its customisation's check box and radio
  # button, and the themed look the check box draws with.
  --enable-statbox --enable-clipboard --enable-filedlg
  --enable-treectrl --enable-timer --enable-choice --enable-checkbox --enable-radiobtn --enable-uxtheme
)

build_wxmsw() {
  local toolchain=$1 version source build prefix
  version=$(source_version wxwidgets3.2)
  if key_library wxmsw "$version" "$toolchain" "${wxmsw_options[@]}"; then
    log "wxmsw $version already built"
    return
  fi
  prefix=$(keyed_dir wxmsw)
  build=$(fresh_dirs wxmsw)
  source=$(unpack_source wxwidgets3.2 "$version" "$cache/src/wxmsw")
  (
    cd "$build"
    step "wxmsw configure" configure.log nice_run "$source/configure" \
      --host="$host" --build="$(uname -m)-pc-linux-gnu" --prefix="$prefix" \
      CC="$cc" CXX="$cxx" "${wxmsw_options[@]}"
    step "wxmsw make" make.log nice_run make -j"$jobs"
    step "wxmsw install" install.log make install
  )
  finish_library wxmsw
}
