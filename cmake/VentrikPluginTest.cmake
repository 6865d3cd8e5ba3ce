# A session script as a test of a plug-in module, the same in this tree and
# for an author who uses the installed kit.
#
# ventrik_add_plugin_test(<name>
#                         MODULE <target>      the module, made with
#                                              ventrik_add_plugin
#                         SCRIPT <file>        the session script
#                         [OPTIONS option...]  more of "ventrik-host
#                                              session"'s options
#                         [NO_CHECKED])        the module itself, not its
#                                              instrumented copy
#
# The test runs "ventrik-host session" on the module and the script in a
# board directory of its own, emptied before every run, so that what the
# module keeps on the board starts afresh.  It passes when the session
# ends with status 0: every event ran and every "expect" line held.  A
# failed expectation's message names its line in the script.  Where
# ventrik_add_plugin built the module's instrumented copy, the session runs
# on the copy (--checked), so that a write past a buffer fails the test
# naming the script line, unless NO_CHECKED.  A cross build runs the host
# program under the emulator its toolchain names.
include_guard(GLOBAL)

set(_VENTRIK_PLUGIN_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

function(ventrik_add_plugin_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_CHECKED" "MODULE;SCRIPT"
                        "OPTIONS")
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_MODULE OR NOT ARG_SCRIPT)
    message(FATAL_ERROR "ventrik_add_plugin_test(${name} MODULE target "
                        "SCRIPT file [OPTIONS ...]): ${ARGN}")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_SCRIPT
             BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "|" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  if(TARGET ${ARG_MODULE}_checked AND NOT ARG_NO_CHECKED)
    list(APPEND ARG_OPTIONS --checked)
  endif()
  string(REPLACE ";" "|" options "${ARG_OPTIONS}")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
            -DHOST=$<TARGET_FILE:Ventrik::ventrik-host>
            -DMODULE=$<TARGET_FILE:${ARG_MODULE}>
            -DSCRIPT=${ARG_SCRIPT}
            -DBOARD=${CMAKE_CURRENT_BINARY_DIR}/${name}.board
            -DEMULATOR=${emulator}
            "-DOPTIONS=${options}"
            -P ${_VENTRIK_PLUGIN_TEST_DIR}/VentrikRunSession.cmake)
endfunction()
