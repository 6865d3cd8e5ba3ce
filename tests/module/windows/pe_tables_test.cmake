# Reads a built DLL's export and import tables with objdump and checks them
# against the sources of truth, read here on their own (not through the
# generator that made the definition files):
#  - a plug-in module exports exactly the entry points of entry_point_list.h,
#    each under its name and its ordinal; imports every service from
#    TARSELW.dll by ordinal alone, each a service ordinal of
#    host/ts_service_list.h; and needs no DLL that a Windows installation
#    lacks;
#  - TARSELW.dll exports every service under its name and its ordinal, and
#    its definition files list exactly the services.
# cmake -DOBJDUMP=... -DSOURCE_DIR=... -DBUILD_DIR=... -DMODULE=<file.dll>
#       -P pe_tables_test.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail message)
  message(SEND_ERROR "${MODULE}: ${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

# ---- The sources of truth ------------------------------------------------

# entry_point_list.h: entry_<NAME> = ordinal, from the rows' first lines.
file(READ ${SOURCE_DIR}/framework/entry_point_list.h text)
string(REGEX MATCHALL "\n *X\\([0-9]+, [A-Z_]+," rows "${text}")
set(entry_names "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "X\\(([0-9]+), ([A-Z_]+)," ok "${row}")
  set(entry_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
  list(APPEND entry_names ${CMAKE_MATCH_2})
endforeach()

# ts_service_list.h: service_<Name> = ordinal, read row by row from the
# bodies of the lists, each family named by its own rule.
file(READ ${SOURCE_DIR}/host/ts_service_list.h header)
string(REPLACE "\\\n" " " header "${header}") # one line per definition
string(REPLACE ";" "," header "${header}")
string(REPLACE "\n" ";" lines "${header}")
set(service_names "")
set(service_ordinals "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#define (TS_[A-Z_]+)\\(X\\)(.*)$")
    continue()
  endif()
  set(list_name ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "X\\([^)]*\\)" rows "${CMAKE_MATCH_2}")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^X\\((.*)\\)$" "\\1" row "${row}")
    string(REPLACE "," ";" fields "${row}")
    set(row "")
    foreach(field IN LISTS fields)
      string(STRIP "${field}" field)
      list(APPEND row ${field})
    endforeach()
    list(GET row 0 f0)
    list(GET row 1 f1)
    set(pairs "")
    if(list_name MATCHES "^TS_USER_(TEXT|NUMBER)_FIELDS$")
      list(GET row 2 f2)
      set(pairs "TsGetUser${f2}=${f0}" "TsSetUser${f2}=${f1}")
    elseif(list_name MATCHES "^TS_USER_(READONLY_NUMBERS|DATE_FIELDS)$")
      set(pairs "TsGetUser${f1}=${f0}")
    elseif(list_name MATCHES "^TS_SYS_(TEXT|NUMBER)_SETTINGS$")
      set(pairs "TsGetSys${f1}=${f0}")
    elseif(list_name MATCHES
           "^TS_(DATE_TEXT|DIALOG_ITEM|SLOT|FREE)_SERVICES$")
      set(pairs "${f1}=${f0}")
    else()
      message(FATAL_ERROR "ts_service_list.h: no naming rule for ${list_name}")
    endif()
    foreach(pair IN LISTS pairs)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 name)
      list(GET pair 1 ordinal)
      set(service_${name} ${ordinal})
      list(APPEND service_names ${name})
      list(APPEND service_ordinals ${ordinal})
    endforeach()
  endforeach()
endforeach()
list(LENGTH service_names service_count)
if(service_count EQUAL 0)
  message(FATAL_ERROR "ts_service_list.h: no services read")
endif()

# ---- The DLL's tables ------------------------------------------------------

execute_process(COMMAND ${OBJDUMP} -p ${BUILD_DIR}/${MODULE}
                OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed: ${status}")
endif()
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" dump "${dump}")

# exported_<name> = ordinal; export_slots: every ordinal in the address
# table; imports_<DLL>: "ordinal:N" or "name:X" per imported function.
set(exported_names "")
set(export_slots "")
set(imported_dlls "")
set(section "")
set(base 0)
foreach(line IN LISTS dump)
  if(line MATCHES "Export Address Table -- Ordinal Base ([0-9]+)")
    set(section exports)
    set(base ${CMAKE_MATCH_1})
  elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(section names)
  elseif(line MATCHES "^[ \t]*DLL Name: (.+)$")
    set(section imports)
    set(dll ${CMAKE_MATCH_1})
    list(APPEND imported_dlls ${dll})
    set(imports_${dll} "")
  elseif(line MATCHES "^[ \t]*$")
    set(section "")
  elseif(section STREQUAL "exports" AND
         line MATCHES "\\+base\\[ *([0-9]+)\\] +([0-9a-f]+)")
    if(NOT CMAKE_MATCH_2 STREQUAL "0")
      list(APPEND export_slots ${CMAKE_MATCH_1})
    endif()
  elseif(section STREQUAL "names" AND
         line MATCHES "^[ \t]*\\[ *([0-9]+)\\] ([^ ]+)$")
    math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    set(exported_${CMAKE_MATCH_2} ${ordinal})
    list(APPEND exported_names ${CMAKE_MATCH_2})
  elseif(section STREQUAL "imports" AND
         line MATCHES "^[ \t]*([0-9a-f]+)[ \t]+([0-9a-f]+)[ \t]+(.+)$")
    set(thunk ${CMAKE_MATCH_1})
    set(what ${CMAKE_MATCH_3})
    # An import by ordinal has the top bit of its thunk set (64 bits in a
    # PE32+ DLL, 32 in a PE32 one) and the ordinal in its low 16 bits;
    # objdump prints the ordinal column in hex for the one, in decimal for
    # the other, so it is read from the thunk.
    string(LENGTH "${thunk}" digits)
    if((digits EQUAL 16 OR digits EQUAL 8) AND thunk MATCHES "^8" AND
       what STREQUAL "<none>")
      math(EXPR low "${digits} - 4")
      string(SUBSTRING "${thunk}" ${low} 4 low)
      math(EXPR ordinal "0x${low}")
      list(APPEND imports_${dll} "ordinal:${ordinal}")
    else()
      string(REGEX REPLACE " .*" "" what "${what}")
      list(APPEND imports_${dll} "name:${what}")
    endif()
  endif()
endforeach()

# ---- The checks ------------------------------------------------------------

if(MODULE STREQUAL "TARSELW.dll")
  foreach(name IN LISTS service_names)
    if(NOT DEFINED exported_${name})
      fail("${name} is not exported by name")
    elseif(NOT exported_${name} EQUAL service_${name})
      fail("${name} is exported at @${exported_${name}}, not @${service_${name}}")
    endif()
  endforeach()
  # The definition files the service module and the modules' import
  # library are made from.
  foreach(def IN ITEMS TARSELW.def TARSELW-ordinals.def)
    file(STRINGS ${BUILD_DIR}/${def} rows REGEX "^  [A-Za-z]")
    set(listed "")
    foreach(row IN LISTS rows)
      if(NOT row MATCHES "^  ([A-Za-z0-9_]+) @([0-9]+)( NONAME)?$")
        fail("${def}: cannot read '${row}'")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      list(APPEND listed ${name})
      if(NOT service_${name} EQUAL CMAKE_MATCH_2)
        fail("${def}: ${name} @${CMAKE_MATCH_2} is not a service ordinal")
      endif()
      if(def STREQUAL "TARSELW-ordinals.def" AND NOT CMAKE_MATCH_3)
        fail("${def}: ${name} would be imported by name")
      endif()
    endforeach()
    list(SORT listed)
    set(expected ${service_names})
    list(SORT expected)
    if(NOT listed STREQUAL expected)
      fail("${def} lists other services than ts_service_list.h")
    endif()
  endforeach()
else()
  # Exactly the entry points, each at its ordinal.
  set(got ${exported_names})
  list(SORT got)
  set(expected ${entry_names})
  list(SORT expected)
  if(NOT got STREQUAL expected)
    fail("exports ${got}, expected ${expected}")
  endif()
  list(LENGTH export_slots slots)
  list(LENGTH entry_names entries)
  if(NOT slots EQUAL entries)
    fail("the export address table has ${slots} entries, not ${entries}")
  endif()
  foreach(name IN LISTS entry_names)
    if(DEFINED exported_${name} AND NOT exported_${name} EQUAL entry_${name})
      fail("${name} is exported at @${exported_${name}}, not @${entry_${name}}")
    endif()
  endforeach()

  # The services: from TARSELW.dll, by ordinal, each a service's.
  if(NOT "TARSELW.dll" IN_LIST imported_dlls)
    fail("imports nothing from TARSELW.dll")
  endif()
  set(imported_ordinals "")
  foreach(import IN LISTS imports_TARSELW.dll)
    if(NOT import MATCHES "^ordinal:([0-9]+)$")
      fail("imports ${import} from TARSELW.dll by name")
    elseif(NOT CMAKE_MATCH_1 IN_LIST service_ordinals)
      fail("imports @${CMAKE_MATCH_1} from TARSELW.dll: no service")
    else()
      list(APPEND imported_ordinals ${CMAKE_MATCH_1})
    endif()
  endforeach()
  foreach(name IN ITEMS TsGetPointer TsSetPointer TsCaption)
    if(NOT service_${name} IN_LIST imported_ordinals)
      fail("does not import ${name} (@${service_${name}})")
    endif()
  endforeach()

  # Nothing but the service module and the system's own DLLs.
  foreach(dll IN LISTS imported_dlls)
    string(TOUPPER "${dll}" upper)
    if(NOT upper MATCHES
       "^(TARSELW|KERNEL32|USER32|MSVCRT|VERSION|ADVAPI32)\\.DLL$|^API-MS-WIN-")
      fail("needs ${dll}, which a host installation does not have")
    endif()
  endforeach()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
message(STATUS "${MODULE}: export and import tables as listed")
