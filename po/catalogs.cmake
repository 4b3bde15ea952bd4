# The launcher's translations: each po/<language>.po compiled into
# locale/<language>/LC_MESSAGES/vantor.mo beside the launcher in the build
# tree, where it looks first (the Windows zip keeps the same layout).
# VANTOR_CATALOGS lists the compiled files, VANTOR_LANGUAGES their languages.
find_program(VANTOR_MSGFMT msgfmt REQUIRED)
file(GLOB VANTOR_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(VANTOR_CATALOGS)
set(VANTOR_LANGUAGES)
foreach(po ${VANTOR_PO_FILES})
  get_filename_component(language ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/vantor.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES
    COMMAND ${VANTOR_MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po}
    VERBATIM)
  list(APPEND VANTOR_CATALOGS ${mo})
  list(APPEND VANTOR_LANGUAGES ${language})
  # On Windows the toolkit's own catalog (stock buttons, the command line's
  # errors) travels with the launcher's; on Linux the system has it.
  set(toolkit_catalog /usr/share/locale/${language}/LC_MESSAGES/wxstd-3.2.mo)
  if(WIN32 AND EXISTS ${toolkit_catalog})
    configure_file(${toolkit_catalog} ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES/wxstd-3.2.mo COPYONLY)
  endif()
endforeach()
add_custom_target(vantor_catalogs ALL DEPENDS ${VANTOR_CATALOGS})
add_dependencies(vantor vantor_catalogs)
