# Writes the build identity of a module (ventrik_add_plugin): one hash of
# the contents of its sources and of the settings it is compiled with, as
# a source file that puts it in the module's section ".ventrik.build".  A
# module and its instrumented copy, built from the same sources and
# definitions, carry the same identity; the validator uses a copy only
# when they do.
#
# cmake -DOUT=file.cpp -DSOURCES=a;b -DSETTINGS=text -P VentrikBuildIdentity.cmake
cmake_minimum_required(VERSION 3.25)

set(text "${SETTINGS}")
# Named relative to the target's folder (the working directory) or not, a
# source is the same file.
foreach(source IN LISTS SOURCES)
  get_filename_component(source "${source}" ABSOLUTE)
  if(EXISTS "${source}" AND NOT IS_DIRECTORY "${source}")
    file(SHA256 "${source}" hash)
  else()
    set(hash missing)
  endif()
  string(APPEND text "\n${source} ${hash}")
endforeach()
string(SHA256 identity "${text}")
string(SUBSTRING "${identity}" 0 32 identity)
file(WRITE "${OUT}.new"
  "// The build identity of a module and its instrumented copy: made by\n"
  "// ventrik_add_plugin from the sources and their settings.\n"
  "__attribute__((section(\".ventrik.build\"), used))\n"
  "static const char ventrik_build_identity[] = \"${identity}\";\n")
file(RENAME "${OUT}.new" "${OUT}")
