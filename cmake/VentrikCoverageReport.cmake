# The target "coverage" of a project built with VENTRIK_COVERAGE: runs the
# project's tests (its sessions, its C++ tests, the validator) afresh and
# reports which lines and branches of the project's own sources ran, with
# gcovr: as text, and as HTML in <build>/coverage-report/index.html.  The
# project's own sources are those under its source directory, less its
# build directory and its tests (*_test.cpp, tests/).
#
# cmake -DSOURCE_DIR=.. -DBUILD_DIR=.. -DGCOVR=.. -DCTEST=..
#       -P VentrikCoverageReport.cmake
cmake_minimum_required(VERSION 3.25)

# What earlier runs counted would be counted again.
file(GLOB_RECURSE counted ${BUILD_DIR}/*.gcda)
if(counted)
  file(REMOVE ${counted})
endif()
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} --output-on-failure
                RESULT_VARIABLE tests)

string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" build_pattern "${BUILD_DIR}/")
set(common -r ${SOURCE_DIR} ${BUILD_DIR} --exclude "${build_pattern}"
    --exclude ".*_test\\.cpp$" --exclude "(.*/)?tests?/.*"
    --exclude-throw-branches --exclude-unreachable-branches)
file(MAKE_DIRECTORY ${BUILD_DIR}/coverage-report)
message("== lines of ${SOURCE_DIR} that ran (Missing: the lines no test ran)")
execute_process(COMMAND ${GCOVR} ${common} --txt
                        --html-details ${BUILD_DIR}/coverage-report/index.html
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE lines)
message("== branches (Missing: the lines of a branch no test took)")
execute_process(COMMAND ${GCOVR} ${common} --txt --branches
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE branches)
message("the whole report, line by line: ${BUILD_DIR}/coverage-report/index.html")
if(NOT lines EQUAL 0 OR NOT branches EQUAL 0)
  message(FATAL_ERROR "gcovr could not make the report (status ${lines}, ${branches})")
endif()
if(NOT tests EQUAL 0)
  message(FATAL_ERROR "the tests failed (ctest status ${tests}): the report "
                      "counts the runs that were made")
endif()
