# The module's export list, read from framework/exports.txt (name, ordinal).
file(STRINGS ${CMAKE_SOURCE_DIR}/framework/exports.txt _export_lines
     REGEX "^[A-Z]")
set(VENTRIK_EXPORT_NAMES "")
foreach(_line IN LISTS _export_lines)
  string(REGEX MATCH "^([A-Z_]+) +([0-9]+)$" _ok "${_line}")
  if(NOT _ok)
    message(FATAL_ERROR "exports.txt: cannot read '${_line}'")
  endif()
  list(APPEND VENTRIK_EXPORT_NAMES ${CMAKE_MATCH_1})
endforeach()

# The linker script that keeps every other symbol local.
set(_globals "")
foreach(_name IN LISTS VENTRIK_EXPORT_NAMES)
  string(APPEND _globals "    ${_name};\n")
endforeach()
set(VENTRIK_VERSION_SCRIPT ${CMAKE_BINARY_DIR}/ventrik_exports.map)
file(WRITE ${VENTRIK_VERSION_SCRIPT}.in
     "{\n  global:\n${_globals}  local:\n    *;\n};\n")
configure_file(${VENTRIK_VERSION_SCRIPT}.in ${VENTRIK_VERSION_SCRIPT} COPYONLY)
