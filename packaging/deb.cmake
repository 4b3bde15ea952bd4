# `cpack -G DEB` in the build directory makes vantor_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantor developers")
set(CPACK_PACKAGE_CONTACT "The Vantor developers <vantor@invalid.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "start a game with a mod applied for one session")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantor reads a mod's launcher script, puts the mod's files in place, runs\n"
    "the game and waits, then puts the game back exactly as it was. It never\n"
    "replaces a file. vantor-check reads the same scripts to tell mod makers and\n"
    "players what a session would do, and restores a game after a killed session.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the runtime packages the executables need (wxWidgets,
# libxml2, the C++ runtime) with the versions they were built against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
