# Runs a session script against the plug-in and checks every window it
# shows against the script's "# window:" lines: the greeting first, then
# exactly the lines listed, in order.
#
# cmake -DHOST=ventrik-host -DMODULE=who-is-online.so -DSCRIPT=file
#       -DWORK_DIR=dir [-DEMULATOR=wine-run|wine] -P check_session.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" emulator "${EMULATOR}")
file(MAKE_DIRECTORY ${WORK_DIR})
# Named from the work directory: a Windows host program would take an
# absolute POSIX path ("/...") for an option.
file(RELATIVE_PATH module ${WORK_DIR} ${MODULE})
file(RELATIVE_PATH script ${WORK_DIR} ${SCRIPT})
execute_process(
  COMMAND ${emulator} ${HOST} session -C . -m ${module} ${script}
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session failed (${status}):\n${output}${errors}")
endif()

# The windows, each from its greeting to the next.
string(REPLACE ";" "," output "${output}")
string(REPLACE "Hello, " ";Hello, " windows "${output}")
list(POP_FRONT windows)

file(STRINGS ${SCRIPT} expected_windows REGEX "^# window: ")
list(LENGTH expected_windows expected_count)
list(LENGTH windows count)
if(NOT count EQUAL expected_count)
  message(FATAL_ERROR "${count} windows shown, ${expected_count} expected:\n"
                      "${output}")
endif()

set(failures "")
foreach(index RANGE 1 ${count})
  math(EXPR at "${index} - 1")
  list(GET windows ${at} window)
  list(GET expected_windows ${at} expected)
  string(REGEX REPLACE "^# window: " "" expected "${expected}")
  string(REPLACE " | " ";" expected "${expected}")
  list(POP_FRONT expected greeting)
  if(NOT window MATCHES "^${greeting}")
    list(APPEND failures "window ${index} does not open with ${greeting}")
  endif()
  # Every line of the list, as the window shows it.
  string(REGEX MATCHALL "(Line [0-9]+: [^|\n]*[^|\n ]|Nobody else is on\\.)"
         shown "${window}")
  if(NOT shown STREQUAL expected)
    list(APPEND failures "window ${index} (${greeting}) lists [${shown}], "
                         "expected [${expected}]")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${text}\nThe session printed:\n${output}")
endif()
message(STATUS "${count} windows as expected")
