# Projects that "ventrik-host new" makes under names that meet the kit's
# own (a Plugin operation, Plugin itself, a platform type, the factory)
# build from the installed kit.
#
# cmake -DBUILD_DIR=.. -DGENERATOR=.. -DCXX=.. -DCXX_FLAGS=.. -DLINKER_FLAGS=..
#       -P new_names_from_kit.cmake
cmake_minimum_required(VERSION 3.25)

string(RANDOM LENGTH 8 tag)
if(DEFINED ENV{TMPDIR})
  set(scratch $ENV{TMPDIR}/ventrik-new-names-${tag})
else()
  set(scratch /tmp/ventrik-new-names-${tag})
endif()
file(MAKE_DIRECTORY ${scratch})

set(failure "")
macro(run)
  if(failure STREQUAL "")
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      list(JOIN ARGN " " command)
      set(failure "${command}: ${status}\n${output}")
    endif()
  endif()
endmacro()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${scratch}/kit)
foreach(name process plugin RECT create-plugin)
  run(${scratch}/kit/bin/ventrik-host new ${name} ${scratch}/${name})
  run(${CMAKE_COMMAND} -S ${scratch}/${name} -B ${scratch}/${name}/build
      -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
      "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}"
      "-DCMAKE_MODULE_LINKER_FLAGS=${LINKER_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
      -DCMAKE_PREFIX_PATH=${scratch}/kit -DVENTRIK_CHECKED_COPIES=OFF)
  run(${CMAKE_COMMAND} --build ${scratch}/${name}/build)
endforeach()
file(REMOVE_RECURSE ${scratch})
if(NOT failure STREQUAL "")
  message(FATAL_ERROR "${failure}")
endif()
message("process, plugin, RECT and create-plugin each built")
