# The Debian libraries the tools are built with, as targets that any part
# may link whatever order the parts are added in: nlohmann-json's headers
# (ventrik_json) and CLI11.  A cross build has CLI11 from
# CrossDependencies.cmake.
#
# nlohmann-json is one folder of headers: the include root holds that
# folder alone, so a cross build never sees the build machine's
# /usr/include.
find_path(VENTRIK_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(_json_root ${CMAKE_BINARY_DIR}/part-roots/nlohmann-json)
file(MAKE_DIRECTORY ${_json_root})
if(NOT EXISTS ${_json_root}/nlohmann)
  file(CREATE_LINK ${VENTRIK_NLOHMANN_JSON_DIR}/nlohmann
       ${_json_root}/nlohmann SYMBOLIC)
endif()
add_library(ventrik_json INTERFACE)
target_include_directories(ventrik_json SYSTEM INTERFACE ${_json_root})

# Only the host program's command line compiles it.
if(VENTRIK_MODULES AND NOT TARGET CLI11::CLI11)
  find_package(CLI11 CONFIG REQUIRED)
endif()
