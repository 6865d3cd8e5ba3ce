# The coverage report of a plug-in's own paths, as an author gets it from
# the installed kit: examples/greeter built with VENTRIK_COVERAGE, its
# target "coverage" run; every line of greeter.cpp ran.  Then a line that
# no test runs is planted, and the report names it.
#
# cmake -DBUILD_DIR=.. -DSOURCE_DIR=.. -DGENERATOR=.. -DCXX=..
#       -DCXX_FLAGS=.. -DLINKER_FLAGS=.. -P coverage_from_kit.cmake
# (a sanitizer build hands its flags on: the kit's objects need the runtime)
cmake_minimum_required(VERSION 3.25)

find_program(gcovr gcovr)
if(NOT gcovr)
  message("SKIPPED: no gcovr to make the report (Debian's gcovr)")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/kit_scratch.cmake)
kit_scratch(scratch ventrik-coverage)

macro(report)
  kit_run(${CMAKE_COMMAND} --build ${scratch}/build)
  kit_run(${CMAKE_COMMAND} --build ${scratch}/build --target coverage)
endmacro()

kit_run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${scratch}/kit)
file(COPY ${SOURCE_DIR}/examples/greeter DESTINATION ${scratch})
set(greeter ${scratch}/greeter/greeter.cpp)
kit_run(${CMAKE_COMMAND} -S ${scratch}/greeter -B ${scratch}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}"
    "-DCMAKE_MODULE_LINKER_FLAGS=${LINKER_FLAGS}"
    -DCMAKE_PREFIX_PATH=${scratch}/kit -DVENTRIK_COVERAGE=ON)
report()
if(failure STREQUAL "" AND
   NOT output MATCHES "\ngreeter\\.cpp +([0-9]+) +([0-9]+) +100%\n")
  set(failure "not every line of the greeter ran:\n${output}")
endif()
if(failure STREQUAL "" AND NOT EXISTS ${scratch}/build/coverage-report/index.html)
  set(failure "no HTML report in ${scratch}/build/coverage-report")
endif()

# A line no session reaches: the report names it among the lines not run.
file(READ ${greeter} text)
string(FIND "${text}" "    TsExecDialog();" at)
string(SUBSTRING "${text}" 0 ${at} before)
string(REGEX MATCHALL "\n" lines "${before}")
list(LENGTH lines planted)
math(EXPR planted "${planted} + 2")
string(REPLACE "    TsExecDialog();"
       "    if (calls == \"never\") {\n      TsCaption(\"planted\");\n    }\n    TsExecDialog();"
       text "${text}")
file(WRITE ${greeter} "${text}")
report()
if(failure STREQUAL "" AND
   NOT output MATCHES "\ngreeter\\.cpp +[0-9]+ +[0-9]+ +[0-9]+% +([0-9,-]+,)?${planted}(,[0-9,-]+)?\n")
  set(failure "the report does not name the planted line ${planted}:\n${output}")
endif()

kit_end(${scratch} "the greeter's report named no line, then the planted line ${planted}")
