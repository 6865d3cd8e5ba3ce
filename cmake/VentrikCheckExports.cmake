# Checks, after the link, that a plug-in module exports the entry points of
# the module-definition file and nothing else: on ELF its defined dynamic
# symbols (read with nm), on PE its export table (read with objdump), there
# each under its ordinal.  A module that fails is removed, so that nothing
# that a host would refuse, or bind wrongly, is left to ship.
#
# cmake -DMODULE=file -DEXPORTS=ventrik_exports.def (-DNM=nm | -DOBJDUMP=objdump)
#       -P VentrikCheckExports.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${EXPORTS} rows REGEX "^  [A-Za-z_]")
set(expected "")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^  ([A-Za-z0-9_]+) @([0-9]+)$")
    message(FATAL_ERROR "${EXPORTS}: cannot read '${row}'")
  endif()
  list(APPEND expected ${CMAKE_MATCH_1})
  set(ordinal_of_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

set(exported "")
set(problems "")
if(DEFINED NM)
  execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -D ${MODULE} failed: ${status}")
  endif()
  string(REPLACE ";" "," dump "${dump}")
  string(REPLACE "\n" ";" dump "${dump}")
  foreach(line IN LISTS dump)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
      list(APPEND exported ${CMAKE_MATCH_1})
    endif()
  endforeach()
else()
  execute_process(COMMAND ${OBJDUMP} -p ${MODULE}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed: ${status}")
  endif()
  string(REPLACE ";" "," dump "${dump}")
  string(REPLACE "\n" ";" dump "${dump}")
  set(section "")
  set(base 0)
  set(slots 0)
  foreach(line IN LISTS dump)
    if(line MATCHES "Export Address Table -- Ordinal Base ([0-9]+)")
      set(section addresses)
      set(base ${CMAKE_MATCH_1})
    elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(section names)
    elseif(line MATCHES "^[ \t]*$")
      set(section "")
    elseif(section STREQUAL "addresses" AND
           line MATCHES "\\+base\\[ *([0-9]+)\\] +([0-9a-f]+)")
      if(NOT CMAKE_MATCH_2 MATCHES "^0+$")
        math(EXPR slots "${slots} + 1")
      endif()
    elseif(section STREQUAL "names" AND
           line MATCHES "^[ \t]*\\[ *([0-9]+)\\] ([^ ]+)$")
      math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
      list(APPEND exported ${CMAKE_MATCH_2})
      if(DEFINED ordinal_of_${CMAKE_MATCH_2} AND
         NOT ordinal_of_${CMAKE_MATCH_2} EQUAL ordinal)
        list(APPEND problems "${CMAKE_MATCH_2} is exported at @${ordinal}, "
                             "not @${ordinal_of_${CMAKE_MATCH_2}}")
      endif()
    endif()
  endforeach()
  list(LENGTH expected count)
  if(NOT slots EQUAL count)
    list(APPEND problems "the export address table has ${slots} entries, "
                         "not ${count}")
  endif()
endif()

foreach(name IN LISTS exported)
  if(NOT name IN_LIST expected)
    list(APPEND problems "exports ${name}, which is no entry point")
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST exported)
    list(APPEND problems "does not export the entry point ${name}")
  endif()
endforeach()

if(problems)
  file(REMOVE ${MODULE})
  list(LENGTH expected count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${MODULE} must export exactly the ${count} entry "
                      "points, and was removed:\n  ${text}")
endif()
