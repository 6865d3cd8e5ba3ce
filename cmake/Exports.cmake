# The module's export list, read from framework/exports.txt (name, ordinal),
# and what the linkers are given from it: a version script that keeps every
# other symbol local (ELF), or a module-definition file that exports each
# entry point under its name and its ordinal and nothing else (PE).
file(STRINGS ${CMAKE_SOURCE_DIR}/framework/exports.txt _export_lines
     REGEX "^[A-Z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/framework/exports.txt)
set(VENTRIK_EXPORT_NAMES "")
set(_def_exports "")
set(_ordinal_defines "")
foreach(_line IN LISTS _export_lines)
  string(REGEX MATCH "^([A-Z_]+) +([0-9]+)$" _ok "${_line}")
  if(NOT _ok)
    message(FATAL_ERROR "exports.txt: cannot read '${_line}'")
  endif()
  list(APPEND VENTRIK_EXPORT_NAMES ${CMAKE_MATCH_1})
  string(APPEND _def_exports "  ${CMAKE_MATCH_1} @${CMAKE_MATCH_2}\n")
  string(APPEND _ordinal_defines
         "#define PLUG_ORDINAL_${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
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

# The module-definition file.  It names no library: the linker takes the
# module's name from its file, so both variants share it.
set(VENTRIK_MODULE_DEF ${CMAKE_BINARY_DIR}/ventrik_exports.def)
file(WRITE ${VENTRIK_MODULE_DEF}.in
     "; Generated from framework/exports.txt.\nEXPORTS\n${_def_exports}")
configure_file(${VENTRIK_MODULE_DEF}.in ${VENTRIK_MODULE_DEF} COPYONLY)

# The ordinals for C and C++: hosts that bind by ordinal use them.
set(VENTRIK_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
file(WRITE ${VENTRIK_GENERATED_INCLUDE_DIR}/plug_ordinals.h.in
     "/* Generated from framework/exports.txt: the export ordinal of each\n"
     " * entry point, PLUG_ORDINAL_<name>. */\n"
     "#ifndef VENTRIK_PLUG_ORDINALS_H\n#define VENTRIK_PLUG_ORDINALS_H\n"
     "${_ordinal_defines}#endif\n")
configure_file(${VENTRIK_GENERATED_INCLUDE_DIR}/plug_ordinals.h.in
               ${VENTRIK_GENERATED_INCLUDE_DIR}/plug_ordinals.h COPYONLY)

# ventrik_module_exports(target), which gives a module these exports, is in
# VentrikPlugin.cmake: the installed kit uses it too.
