# Debian's libraries for a cross build: the packages hold headers and
# sources, not libraries for the target, so
#  - CLI11 (header-only) is used from its package's headers, seen through a
#    directory of their own so that the build's own system headers are not
#    shadowed by the build machine's;
#  - GoogleTest is built from Debian's source package with the cross
#    compiler.
# Both give the targets that find_package would.
find_path(VENTRIK_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_cli11_view ${CMAKE_BINARY_DIR}/cross-include/cli11)
file(MAKE_DIRECTORY ${_cli11_view})
file(CREATE_LINK ${VENTRIK_CLI11_HEADERS}/CLI ${_cli11_view}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${_cli11_view})

if(VENTRIK_TESTS)
  find_path(VENTRIK_GOOGLETEST_SOURCE CMakeLists.txt
            PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
  add_subdirectory(${CMAKE_SOURCE_DIR}/cmake/googletest
                   ${CMAKE_BINARY_DIR}/googletest)
endif()
