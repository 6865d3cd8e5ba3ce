# Cross-compiles for 64-bit Windows; tests run under Wine's 64-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
set(_wine_names wine64 wine)
# The Debian packages that bring the compiler and Wine, named when missing.
set(_mingw_package g++-mingw-w64-x86-64)
set(_wine_package wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
