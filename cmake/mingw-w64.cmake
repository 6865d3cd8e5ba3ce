# What the 32- and 64-bit Windows toolchain files share: Debian's mingw-w64
# (posix thread model, so the whole C++ library is there), and Wine to run
# what it builds.  The runtime libraries are linked in statically: a module
# and the programs then need no DLL that a host installation would not have.
# The including file sets CMAKE_SYSTEM_PROCESSOR, _triple, _wine_names,
# the packages _mingw_package and _wine_package and, to look for Wine in
# /usr/lib/wine alone, _wine_search.
set(CMAKE_SYSTEM_NAME Windows)
find_program(VENTRIK_MINGW_CXX ${_triple}-g++-posix)
if(NOT VENTRIK_MINGW_CXX)
  message(FATAL_ERROR "${_triple}-g++-posix, the compiler for this Windows "
                      "build, is not installed: it comes with Debian's "
                      "${_mingw_package} (apt-get install ${_mingw_package})")
endif()
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_DLLTOOL ${_triple}-dlltool)
set(VENTRIK_OBJDUMP ${_triple}-objdump)

# Packages for the target are found under its root: Debian's mingw-w64
# root, where the Windows kit's package installs, and, for a kit whose
# toolchain file is in <prefix>/lib/cmake/Ventrik (as the kit installs it),
# <prefix>/${_triple}; VENTRIK_WINDOWS_KIT names a Windows kit installed
# anywhere else.
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
get_filename_component(_ventrik_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(EXISTS "${_ventrik_prefix}/${_triple}/lib/cmake/Ventrik")
  list(PREPEND CMAKE_FIND_ROOT_PATH "${_ventrik_prefix}/${_triple}")
endif()
if(DEFINED ENV{VENTRIK_WINDOWS_KIT})
  list(PREPEND CMAKE_FIND_ROOT_PATH "$ENV{VENTRIK_WINDOWS_KIT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C library's thread-safe time functions (localtime_r, gmtime_r) under
# their POSIX names.
set(CMAKE_C_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")
set(CMAKE_CXX_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS=200112L")

set(_static_runtime "-static-libgcc -static-libstdc++ -static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_static_runtime}")

# Tests and tools built here run through Wine's loader of the same width.
find_program(VENTRIK_WINE NAMES ${_wine_names} PATHS /usr/lib/wine
             ${_wine_search} NO_CMAKE_FIND_ROOT_PATH)
if(VENTRIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_CURRENT_LIST_DIR}/wine-run ${VENTRIK_WINE})
else()
  message(WARNING "No Wine to run this build's tests and tools: it comes "
                  "with Debian's ${_wine_package} (apt-get install ${_wine_package})")
endif()
