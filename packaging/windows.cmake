# The release archive for Windows players: `cmake --build <dir> --target
# package` (or scripts/package-windows) in the Windows build makes
# vantor-<version>-win64.zip. Inside one folder of that name: vantor.exe and
# vantor-check.exe, the players' README, the script format and the example,
# laid out as a player unpacks and runs it.

# A text file of the source tree as `destination` in the build, with line
# breaks as Windows editors expect them and @VERSION@ filled in. Text files
# are .txt there, so that a double click opens them.
function(vantor_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(REPLACE "@VERSION@" "${PROJECT_VERSION}" text "${text}")
  file(WRITE ${destination} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
set(VANTOR_PLAYER_README ${CMAKE_BINARY_DIR}/packaging/README.txt)
vantor_windows_text(${CMAKE_SOURCE_DIR}/packaging/windows-readme.txt ${VANTOR_PLAYER_README})
set(VANTOR_SCRIPT_FORMAT ${CMAKE_BINARY_DIR}/packaging/script-format.txt)
vantor_windows_text(${CMAKE_SOURCE_DIR}/docs/script-format.md ${VANTOR_SCRIPT_FORMAT})
set(VANTOR_SESSION_RECORD ${CMAKE_BINARY_DIR}/packaging/session-record.txt)
vantor_windows_text(${CMAKE_SOURCE_DIR}/docs/session-record.md ${VANTOR_SESSION_RECORD})

install(TARGETS vantor vantor-check RUNTIME DESTINATION .)
# Beside vantor.exe, where it finds them without an installer.
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale DESTINATION .)
install(FILES ${VANTOR_PLAYER_README} ${VANTOR_SCRIPT_FORMAT} ${VANTOR_SESSION_RECORD} DESTINATION .)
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
