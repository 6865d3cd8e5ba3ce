# Projects that "ventrik-host new" makes under names that meet the kit's
# own (a Plugin operation, Plugin itself, a platform type, the factory)
# build from the installed kit.
#
# cmake -DBUILD_DIR=.. -DGENERATOR=.. -DCXX=.. -DCXX_FLAGS=.. -DLINKER_FLAGS=..
#       -P new_names_from_kit.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/kit_scratch.cmake)
kit_scratch(scratch ventrik-new-names)


kit_run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${scratch}/kit)
foreach(name process plugin RECT create-plugin)
  kit_run(${scratch}/kit/bin/ventrik-host new ${name} ${scratch}/${name})
  kit_run(${CMAKE_COMMAND} -S ${scratch}/${name} -B ${scratch}/${name}/build
      -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
      "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}"
      "-DCMAKE_MODULE_LINKER_FLAGS=${LINKER_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
      -DCMAKE_PREFIX_PATH=${scratch}/kit -DVENTRIK_CHECKED_COPIES=OFF)
  kit_run(${CMAKE_COMMAND} --build ${scratch}/${name}/build)
endforeach()
kit_end(${scratch} "process, plugin, RECT and create-plugin each built")
