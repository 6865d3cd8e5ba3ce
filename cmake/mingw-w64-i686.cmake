# Cross-compiles for 32-bit Windows; tests run under Wine's 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(_triple i686-w64-mingw32)
set(_wine_names wine)
# /usr/bin/wine may start the 64-bit loader; the 32-bit one is here.
set(_wine_search NO_DEFAULT_PATH)
set(_mingw_package g++-mingw-w64-i686)
set(_wine_package wine32:i386)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
