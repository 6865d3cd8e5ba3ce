# The host services with their ordinals, for a Windows build: expanded from
# host/ts_service_list.h by the C preprocessor, then written as
#  - TARSELW.def: the stand-in service module exports every service under
#    its name and its ordinal;
#  - TARSELW-ordinals.def and its import library: a module that links it
#    imports every service from TARSELW.dll by ordinal alone.
# The target TARSELW_by_ordinal stands for that import library.
set(_list ${CMAKE_SOURCE_DIR}/host/ts_service_list.h)
set(_expander ${CMAKE_SOURCE_DIR}/cmake/service_ordinals.c)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_list} ${_expander})
execute_process(
  COMMAND ${CMAKE_C_COMPILER} -E -P -I${CMAKE_SOURCE_DIR} ${_expander}
  OUTPUT_VARIABLE _expanded
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "cannot expand the service lists (${_status})")
endif()
string(REGEX MATCHALL "TS_ORDINAL [A-Za-z0-9_]+ [0-9]+" _rows "${_expanded}")
if(_rows STREQUAL "")
  message(FATAL_ERROR "the service lists expanded to nothing")
endif()

# Sorted by ordinal, and no ordinal or name given twice.
set(_by_ordinal "")
set(_names "")
foreach(_row IN LISTS _rows)
  string(REGEX MATCH "^TS_ORDINAL ([A-Za-z0-9_]+) ([0-9]+)$" _ok "${_row}")
  set(_name ${CMAKE_MATCH_1})
  set(_ordinal ${CMAKE_MATCH_2})
  if(DEFINED _service_at_${_ordinal})
    message(FATAL_ERROR "ordinal ${_ordinal}: ${_service_at_${_ordinal}} "
                        "and ${_name}")
  endif()
  if(_name IN_LIST _names)
    message(FATAL_ERROR "service ${_name} is listed twice")
  endif()
  set(_service_at_${_ordinal} ${_name})
  list(APPEND _names ${_name})
  string(LENGTH "${_ordinal}" _digits)
  string(REPEAT "0" 5 _pad)
  math(EXPR _cut "5 - ${_digits}")
  string(SUBSTRING "${_pad}" 0 ${_cut} _pad)
  list(APPEND _by_ordinal "${_pad}${_ordinal}")
endforeach()
list(SORT _by_ordinal)

set(_named "")
set(_unnamed "")
foreach(_key IN LISTS _by_ordinal)
  math(EXPR _ordinal "${_key}")
  string(APPEND _named "  ${_service_at_${_ordinal}} @${_ordinal}\n")
  string(APPEND _unnamed "  ${_service_at_${_ordinal}} @${_ordinal} NONAME\n")
endforeach()

set(_header "; Generated from host/ts_service_list.h.\nLIBRARY TARSELW.dll\n")
set(VENTRIK_SERVICE_DEF ${CMAKE_BINARY_DIR}/TARSELW.def)
set(VENTRIK_SERVICE_ORDINALS_DEF ${CMAKE_BINARY_DIR}/TARSELW-ordinals.def)
file(WRITE ${VENTRIK_SERVICE_DEF}.in "${_header}EXPORTS\n${_named}")
file(WRITE ${VENTRIK_SERVICE_ORDINALS_DEF}.in "${_header}EXPORTS\n${_unnamed}")
configure_file(${VENTRIK_SERVICE_DEF}.in ${VENTRIK_SERVICE_DEF} COPYONLY)
configure_file(${VENTRIK_SERVICE_ORDINALS_DEF}.in
               ${VENTRIK_SERVICE_ORDINALS_DEF} COPYONLY)

set(_import_library ${CMAKE_BINARY_DIR}/libTARSELW-ordinals.a)
add_custom_command(
  OUTPUT ${_import_library}
  COMMAND ${CMAKE_DLLTOOL} --input-def ${VENTRIK_SERVICE_ORDINALS_DEF}
          --dllname TARSELW.dll --output-lib ${_import_library}
  DEPENDS ${VENTRIK_SERVICE_ORDINALS_DEF}
  COMMENT "Import library of TARSELW.dll, by ordinal"
  VERBATIM)
add_custom_target(TARSELW_ordinal_imports DEPENDS ${_import_library})
add_library(TARSELW_by_ordinal INTERFACE)
target_link_libraries(TARSELW_by_ordinal INTERFACE
  $<BUILD_INTERFACE:${_import_library}>
  $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/libTARSELW-ordinals.a>)
add_dependencies(TARSELW_by_ordinal TARSELW_ordinal_imports)
add_library(Ventrik::TARSELW_by_ordinal ALIAS TARSELW_by_ordinal)
install(TARGETS TARSELW_by_ordinal EXPORT VentrikTargets)
install(FILES ${_import_library} DESTINATION ${CMAKE_INSTALL_LIBDIR})
