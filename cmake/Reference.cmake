# The kit's API reference: Doxygen (Debian's doxygen) over the headers the
# kit installs (ventrik_install_headers), built with everything else; a
# warning fails its build.  The package installs it, the guide and the
# examples under share/doc/ventrik-plugin-kit.
option(VENTRIK_REFERENCE "Build the kit's API reference with Doxygen" OFF)
set(VENTRIK_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ventrik-plugin-kit)

install(FILES ${CMAKE_SOURCE_DIR}/docs/writing-a-plugin.md
        DESTINATION ${VENTRIK_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images
        DESTINATION ${VENTRIK_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${VENTRIK_INSTALL_DOCDIR}/examples)

if(NOT VENTRIK_REFERENCE)
  return()
endif()
find_program(VENTRIK_DOXYGEN doxygen)
if(NOT VENTRIK_DOXYGEN)
  message(FATAL_ERROR "VENTRIK_REFERENCE needs Doxygen: it comes with "
                      "Debian's doxygen (apt-get install doxygen)")
endif()

get_property(headers GLOBAL PROPERTY VENTRIK_INSTALLED_HEADERS)
set(VENTRIK_REFERENCE_DIR ${CMAKE_BINARY_DIR}/reference)
set(VENTRIK_REFERENCE_MAINPAGE ${CMAKE_SOURCE_DIR}/docs/reference/mainpage.md)
list(JOIN headers " " VENTRIK_REFERENCE_INPUT)
string(APPEND VENTRIK_REFERENCE_INPUT " ${VENTRIK_REFERENCE_MAINPAGE}")
set(VENTRIK_REFERENCE_STRIP ${CMAKE_SOURCE_DIR})
get_property(roots GLOBAL PROPERTY VENTRIK_INSTALLED_HEADER_ROOTS)
list(REMOVE_DUPLICATES roots)
list(JOIN roots " " VENTRIK_REFERENCE_INCLUDE_PATH)
configure_file(${CMAKE_SOURCE_DIR}/docs/reference/Doxyfile.in
               ${VENTRIK_REFERENCE_DIR}/Doxyfile @ONLY)
set(index ${VENTRIK_REFERENCE_DIR}/html/index.html)
add_custom_command(OUTPUT ${index}
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${VENTRIK_REFERENCE_DIR}/html
  COMMAND ${VENTRIK_DOXYGEN} ${VENTRIK_REFERENCE_DIR}/Doxyfile
  DEPENDS ${headers} ${VENTRIK_REFERENCE_MAINPAGE}
          ${VENTRIK_REFERENCE_DIR}/Doxyfile
  COMMENT "The kit's API reference (Doxygen; a warning fails it)"
  VERBATIM)
add_custom_target(reference ALL DEPENDS ${index})
# Headers made at build time come first.
if(TARGET ventrik_field_keywords_header)
  add_dependencies(reference ventrik_field_keywords_header)
endif()
install(DIRECTORY ${VENTRIK_REFERENCE_DIR}/html
        DESTINATION ${VENTRIK_INSTALL_DOCDIR}/reference)
