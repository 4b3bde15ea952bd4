# The release archive for Windows players: `cmake --build <dir> --target
# package` (or scripts/package-windows) in the Windows build makes
# vantor-<version>-win64.zip. Inside one folder of that name: vantor.exe, the
# players' README and the example, laid out as a player unpacks and runs it.
set(VANTOR_PLAYER_README ${CMAKE_BINARY_DIR}/packaging/README.txt)
# Line breaks as Windows editors expect them.
file(READ ${CMAKE_SOURCE_DIR}/packaging/windows-readme.txt _vantor_readme)
string(REPLACE "\n" "\r\n" _vantor_readme "${_vantor_readme}")
string(REPLACE "@VERSION@" "${PROJECT_VERSION}" _vantor_readme "${_vantor_readme}")
file(WRITE ${VANTOR_PLAYER_README} "${_vantor_readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows-readme.txt)

install(TARGETS vantor RUNTIME DESTINATION .)
install(FILES ${VANTOR_PLAYER_README} DESTINATION .)
# The example: the Linux example's game data and mod, with the game's Windows
# programs and a script that starts them.
install(FILES ${CMAKE_SOURCE_DIR}/examples/windows/hd-textures.xml DESTINATION example)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/game ${CMAKE_SOURCE_DIR}/examples/mods DESTINATION example
        PATTERN "*.sh" EXCLUDE)
install(TARGETS example_play RUNTIME DESTINATION example/game)
install(TARGETS example_editor RUNTIME DESTINATION example/game/tools)

# vantor.exe holds libxml2 and the MinGW-w64 runtime, whose licences ask
# that their notices travel with every copy. wxWidgets' licence and GCC's
# runtime exception ask for none.
install(FILES ${VANTOR_LIBXML2_DIR}/share/doc/libxml2/Copyright DESTINATION licences RENAME libxml2.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences RENAME mingw-w64.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vantor-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Debug information is most of vantor.exe's size; the resources (the DTD)
# and everything the program runs with stay.
set(CPACK_STRIP_FILES ON)
include(CPack)
