# Cross-builds for 64-bit Windows with MinGW-w64 against the static libraries
# that scripts/build-windows-deps puts in its cache:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The library directories come from VANTOR_WXMSW_DIR, VANTOR_LIBXML2_DIR and
# VANTOR_GTEST_DIR when given, else from the list the last run of that script
# wrote into the cache (VANTOR_WINDOWS_CACHE, /var/cache/vantor-windows).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix flavour by name: the unsuffixed compiler may be the win32 one,
# whose GCC 12 library has no std::thread or std::mutex.
set(_vantor_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_vantor_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_vantor_host}-g++-posix)
set(CMAKE_RC_COMPILER ${_vantor_host}-windres)

# One executable that imports only system DLLs: the GCC runtime, the C++
# library and winpthreads go inside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(_vantor_dirs VANTOR_WXMSW_DIR VANTOR_LIBXML2_DIR VANTOR_GTEST_DIR)
# try_compile projects read this file again and need the same directories.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${_vantor_dirs})

if(DEFINED ENV{VANTOR_WINDOWS_CACHE})
  set(_vantor_cache "$ENV{VANTOR_WINDOWS_CACHE}")
else()
  set(_vantor_cache /var/cache/vantor-windows)
endif()
if(NOT VANTOR_WXMSW_DIR AND EXISTS "${_vantor_cache}/libraries.cmake")
  include("${_vantor_cache}/libraries.cmake")
endif()
foreach(_vantor_dir IN LISTS _vantor_dirs)
  # Kept, so that a later configure of this build tree uses the same builds
  # whatever the cache's list says by then.
  set(${_vantor_dir} "${${_vantor_dir}}" CACHE PATH "a cross-built library")
  if(NOT EXISTS "${${_vantor_dir}}/.complete")
    message(FATAL_ERROR "${_vantor_dir} ('${${_vantor_dir}}') is no complete "
                        "library build: run scripts/build-windows-deps first")
  endif()
endforeach()

# Headers and libraries only from the cross builds and the MinGW sysroot,
# never the Linux ones; programs (windres, wx-config) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_vantor_host} ${VANTOR_LIBXML2_DIR}
    ${VANTOR_WXMSW_DIR} ${VANTOR_GTEST_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Forced, so that they follow the directories when those are changed with -D.
set(wxWidgets_CONFIG_EXECUTABLE "${VANTOR_WXMSW_DIR}/bin/wx-config"
    CACHE FILEPATH "wx-config of the wxMSW cross build" FORCE)
set(LIBXML2_INCLUDE_DIR "${VANTOR_LIBXML2_DIR}/include/libxml2"
    CACHE PATH "libxml2 headers of the cross build" FORCE)
set(LIBXML2_LIBRARY "${VANTOR_LIBXML2_DIR}/lib/libxml2.a"
    CACHE FILEPATH "static libxml2 of the cross build" FORCE)
set(GTest_DIR "${VANTOR_GTEST_DIR}/lib/cmake/GTest"
    CACHE PATH "GoogleTest of the cross build" FORCE)

# The one libxml2 of a Windows build is the static one. FindLibXml2 would
# take this flag from the .pc file only when the library's path matches the
# .pc's as a regular expression, which a version with "+" in it never does.
set(CMAKE_C_FLAGS_INIT "-DLIBXML_STATIC")
set(CMAKE_CXX_FLAGS_INIT "-DLIBXML_STATIC")
# Nor may pkg-config hand FindLibXml2 the Linux headers as hints.
set(ENV{PKG_CONFIG_LIBDIR} "${VANTOR_LIBXML2_DIR}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
