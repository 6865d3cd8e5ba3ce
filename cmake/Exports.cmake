# The module's export list, read from framework/entry_point_list.h (the
# ordinal and the name that open each row), and what the linkers are given
# from it: a version script that keeps every other symbol local (ELF), or a
# module-definition file that exports each entry point under its name and
# its ordinal and nothing else (PE).
set(_entry_list ${CMAKE_SOURCE_DIR}/framework/entry_point_list.h)
file(READ ${_entry_list} _entry_text)
string(REGEX MATCHALL "\n *X\\([0-9]+, [A-Z_]+," _rows "${_entry_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_entry_list})
set(VENTRIK_EXPORT_NAMES "")
set(_def_exports "")
set(_ordinal_defines "")
set(_next_ordinal 1)
foreach(_row IN LISTS _rows)
  string(REGEX MATCH "X\\(([0-9]+), ([A-Z_]+)," _ok "${_row}")
  if(NOT CMAKE_MATCH_1 EQUAL _next_ordinal)
    message(FATAL_ERROR "entry_point_list.h: ordinal ${_next_ordinal} "
                        "expected, not '${_row}'")
  endif()
  math(EXPR _next_ordinal "${_next_ordinal} + 1")
  list(APPEND VENTRIK_EXPORT_NAMES ${CMAKE_MATCH_2})
  string(APPEND _def_exports "  ${CMAKE_MATCH_2} @${CMAKE_MATCH_1}\n")
  string(APPEND _ordinal_defines
         "#define PLUG_ORDINAL_${CMAKE_MATCH_2} ${CMAKE_MATCH_1}\n")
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
     "; Generated from framework/entry_point_list.h.\nEXPORTS\n${_def_exports}")
configure_file(${VENTRIK_MODULE_DEF}.in ${VENTRIK_MODULE_DEF} COPYONLY)

# The ordinals for C and C++: hosts that bind by ordinal use them.
set(VENTRIK_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
file(WRITE ${VENTRIK_GENERATED_INCLUDE_DIR}/plug_ordinals.h.in
     "/* Generated from framework/entry_point_list.h: the export ordinal of\n"
     " * each entry point, PLUG_ORDINAL_<name>. */\n"
     "#ifndef VENTRIK_PLUG_ORDINALS_H\n#define VENTRIK_PLUG_ORDINALS_H\n"
     "${_ordinal_defines}#endif\n")
configure_file(${VENTRIK_GENERATED_INCLUDE_DIR}/plug_ordinals.h.in
               ${VENTRIK_GENERATED_INCLUDE_DIR}/plug_ordinals.h COPYONLY)

# ventrik_module_exports(target), which gives a module these exports, is in
# VentrikPlugin.cmake: the installed kit uses it too.
