# Runs the export check that ventrik_add_plugin runs after every link on a
# copy of a module, and expects it to refuse the module loudly: a failure
# that names the fault, and the copy removed.
#
# cmake -DMODULE=.. -DCHECK=VentrikCheckExports.cmake -DEXPORTS=.def
#       (-DNM=.. | -DOBJDUMP=..) -DEXPECT=regex -P refused_by_export_check.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(name ${MODULE} NAME)
string(RANDOM LENGTH 8 tag)
set(copy ${MODULE}.${tag}.checked)
file(COPY_FILE ${MODULE} ${copy})
if(NM)
  set(reader -DNM=${NM})
else()
  set(reader -DOBJDUMP=${OBJDUMP})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} ${reader} -DMODULE=${copy} -DEXPORTS=${EXPORTS}
          -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(left_behind FALSE)
if(EXISTS ${copy})
  set(left_behind TRUE)
  file(REMOVE ${copy})
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "the check let ${name} through:\n${output}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "the check refused ${name}, but not for '${EXPECT}':\n"
                      "${output}")
endif()
if(left_behind)
  message(FATAL_ERROR "the check refused ${name} but left it in place")
endif()
message(STATUS "${name} refused:\n${output}")
