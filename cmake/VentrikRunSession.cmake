# Runs one session script for ventrik_add_plugin_test: the board directory
# emptied, the host program started there (under the emulator, if any),
# its output shown, its status the test's.
#
# cmake -DHOST=.. -DMODULE=.. -DSCRIPT=.. -DBOARD=dir [-DEMULATOR=a|b]
#       [-DOPTIONS=a|b] -P VentrikRunSession.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" options "${OPTIONS}")
file(REMOVE_RECURSE ${BOARD})
file(MAKE_DIRECTORY ${BOARD})
# Named from the board directory: a Windows host program would take an
# absolute POSIX path ("/...") for an option.
file(RELATIVE_PATH module ${BOARD} ${MODULE})
file(RELATIVE_PATH script ${BOARD} ${SCRIPT})
execute_process(
  COMMAND ${emulator} ${HOST} session -C . -m ${module} ${options} ${script}
  WORKING_DIRECTORY ${BOARD}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the session of ${SCRIPT} ended with status ${status}")
endif()
