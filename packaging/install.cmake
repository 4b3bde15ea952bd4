# What `cmake --install` and the Debian package carry: both programs, their
# manual pages (compressed, as Debian wants them), the package's own
# documentation files and the script format for mod makers.
include(GNUInstallDirs)

set(MAN_PAGES vantor.1 vantor-check.1)
set(COMPRESSED_MAN_PAGES)
foreach(page ${MAN_PAGES})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  # -n keeps the name and time out of the archive, so that builds are reproducible.
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page}
    COMMENT "Compressing ${page}")
  list(APPEND COMPRESSED_MAN_PAGES ${compressed})
endforeach()
set(CHANGELOG_COMPRESSED ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${CHANGELOG_COMPRESSED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CHANGELOG_COMPRESSED}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(vantor_docs ALL DEPENDS ${COMPRESSED_MAN_PAGES} ${CHANGELOG_COMPRESSED})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS vantor vantor-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(language ${VANTOR_LANGUAGES})
  install(FILES ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/vantor.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
install(FILES ${COMPRESSED_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The script format stays uncompressed, so that it opens in any viewer; the
# manual pages name it by this path.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CHANGELOG_COMPRESSED} ${CMAKE_SOURCE_DIR}/docs/script-format.md
        ${CMAKE_SOURCE_DIR}/docs/session-record.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantor)
