# A Windows plug-in from the installed packages alone, as an author on
# Linux makes one: the Linux kit's package (from the Linux build) and the
# Windows kit's (from this build) unpacked into a scratch root; a project
# made there with the Linux kit's "ventrik-host new"; its Windows preset
# configured, built and tested (the session under Wine).  Nothing of the
# tree is on any path the project sees.
#
# cmake -DLINUX_BUILD_DIR=.. -DWINDOWS_BUILD_DIR=.. -DPRESET=windows|windows32
#       -P windows_kit_from_packages.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${LINUX_BUILD_DIR}/CPackConfig.cmake OR
   NOT EXISTS ${LINUX_BUILD_DIR}/ventrik-host)
  message("SKIPPED: no Linux build in ${LINUX_BUILD_DIR} to package the "
          "Linux kit from (scripts/test makes it)")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/kit_scratch.cmake)
kit_scratch(scratch ventrik-windows-kit)
unset(ENV{VENTRIK_WINDOWS_KIT})


foreach(kit linux windows)
  string(TOUPPER ${kit} upper)
  kit_run(${CMAKE_CPACK_COMMAND} -G DEB -B ${scratch}/${kit}
      --config ${${upper}_BUILD_DIR}/CPackConfig.cmake)
  file(GLOB package ${scratch}/${kit}/*.deb)
  if(failure STREQUAL "" AND NOT package)
    set(failure "cpack made no package of the ${kit} kit")
  endif()
  kit_run(dpkg -x ${package} ${scratch}/root)
endforeach()

set(project ${scratch}/greeter)
kit_run(${scratch}/root/usr/bin/ventrik-host new greeter ${project})
kit_run(${CMAKE_COMMAND} -S ${project} --preset ${PRESET})
kit_run(${CMAKE_COMMAND} --build ${project}/build/${PRESET})
if(failure STREQUAL "")
  file(STRINGS ${project}/build/${PRESET}/CMakeCache.txt found
       REGEX "^Ventrik_DIR:")
  if(NOT found MATCHES "=${scratch}/root/usr/[^/]+-w64-mingw32/lib/cmake/Ventrik$")
    set(failure "the project took another Windows kit than the package's: ${found}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --preset ${PRESET}
                WORKING_DIRECTORY ${project}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failure STREQUAL "" AND NOT status EQUAL 0)
  set(failure "ctest --preset ${PRESET}: ${status}\n${output}")
endif()
if(failure STREQUAL "" AND NOT output MATCHES "greeter\\.session [.]* +Passed")
  set(failure "the project's session did not run:\n${output}")
endif()
kit_end(${scratch} "the Windows template built and its session passed, from the packages alone")
