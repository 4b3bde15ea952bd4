# Fetches Debian source packages without touching the machine's apt setup:
# deb-src entries are derived from the machine's own deb entries (so no mirror
# is named here) and kept, with their lists, in a private directory.
# Sourced by build-windows-deps; needs $cache and log().

apt_dir() { echo "$cache/apt"; }

# Only the release's own suites (bookworm, bookworm-updates, bookworm-security):
# third-party repositories seldom publish sources, and backports would offer
# newer versions than the ones the release's binaries come from.
release_codename() {
  # shellcheck disable=SC1091
  (. /etc/os-release && echo "${VERSION_CODENAME:?}")
}

# One-line format: every enabled "deb" line becomes a "deb-src" line.
derive_from_list() {
  local codename=$1 file=$2
  awk -v codename="$codename" '
    $1 != "deb" { next }
    {
      # The suite follows the URI, after an optional [options] block.
      i = 2
      if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      suite = $(i + 1)
      if (suite !~ ("^" codename "(-updates|-security)?$")) next
      sub(/^[ \t]*deb/, "deb-src")
      print
    }' "$file"
}

# deb822 format: every enabled stanza whose types hold "deb" is repeated with
# "Types: deb-src" and only the release's own suites.
derive_from_sources() {
  local codename=$1 file=$2
  awk -v codename="$codename" '
    function flush(   n, i, s, kept) {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no") {
        n = split(suites, s, /[ \t]+/)
        kept = ""
        for (i = 1; i <= n; i++)
          if (s[i] ~ ("^" codename "(-updates|-security)?$"))
            kept = kept " " s[i]
        if (kept != "") {
          print "Types: deb-src"
          print "Suites:" kept
          printf "%s", rest
          print ""
        }
      }
      types = ""; suites = ""; enabled = ""; rest = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { rest = rest $0 "\n"; next }
    {
      key = tolower(substr($0, 1, index($0, ":") - 1))
      value = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (key == "types") types = value
      else if (key == "suites") suites = value
      else if (key == "enabled") enabled = value
      else rest = rest $0 "\n"
    }
    END { flush() }' "$file"
}

write_source_entries() {
  local codename dir=$1 file
  codename=$(release_codename)
  : >"$dir/derived.list"
  : >"$dir/derived.sources"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && derive_from_list "$codename" "$file" >>"$dir/derived.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && derive_from_sources "$codename" "$file" >>"$dir/derived.sources"
  done
  if [[ ! -s $dir/derived.list && ! -s $dir/derived.sources ]]; then
    log "no deb entry for $codename in the apt sources to derive deb-src from"
    return 1
  fi
}

# apt-get with the private sources, lists and package cache.
private_apt() {
  local dir
  dir=$(apt_dir)
  apt-get -o Dir::Etc::SourceList="$dir/none.list" \
    -o Dir::Etc::SourceParts="$dir/sources.list.d" \
    -o Dir::State::Lists="$dir/lists" \
    -o Dir::Cache="$dir/cache" \
    -o APT::Sandbox::User=root "$@"
}

# Refreshes the private source lists; stale lists still serve when the mirror
# cannot be reached.
update_source_lists() {
  local dir
  dir=$(apt_dir)
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/none.list"
  write_source_entries "$dir/sources.list.d"
  if ! private_apt -qq update >"$dir/update.log" 2>&1; then
    if compgen -G "$dir/lists/*Sources*" >/dev/null; then
      log "apt-get update failed, using the source lists of an earlier run"
    else
      log "apt-get update of the source lists failed:"
      cat "$dir/update.log" >&2
      return 1
    fi
  fi
}

# Prints the version `apt-get source` would fetch for source package $1.
source_version() {
  local name=$1 dsc
  dsc=$(private_apt -qq source --print-uris "$name" | awk '{print $2}' | grep '\.dsc$' | head -n 1)
  [[ -n $dsc ]] || { log "no source package $name"; return 1; }
  dsc=${dsc#"${name}"_}
  echo "${dsc%.dsc}"
}

# Unpacks source package $1 (version $2) into $3 and prints the tree's path.
unpack_source() {
  local name=$1 version=$2 into=$3
  rm -rf "$into"
  mkdir -p "$into"
  (cd "$into" && private_apt -qq source "$name=$version" >/dev/null)
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
