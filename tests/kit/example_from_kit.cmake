# Builds examples/who-is-online as an author would, from the kit alone, and
# runs its tests (the session of three callers; on POSIX the validator at
# level 3); with -DMAKE=greeter examples/greeter, with -DMAKE=template a
# project the kit's "ventrik-host new" makes from its template, or with
# -DMAKE=NAME the project tests/kit/NAME:
#  - FROM=install: the kit installed with cmake --install into a scratch
#    prefix;
#  - FROM=package: the Debian package made with cpack, unpacked with
#    dpkg -x into a scratch root.
# The example is copied out of the tree first, and its build may name no
# path into the tree.  Everything happens in a scratch directory of its own
# (ventrik-kit-* in TMPDIR): this script makes it, runs itself on it in a
# child process and removes it, whether the child passed, failed or
# stopped with an error of CMake's own.  Any generator will do.
#
# cmake -DFROM=install|package -DBUILD_DIR=.. -DSOURCE_DIR=.. -DGENERATOR=..
#       -DBUILD_TYPE=.. -DCXX=.. -DCXX_FLAGS=.. -DLINKER_FLAGS=..
#       [-DTOOLCHAIN=file name in the kit's CMake directory] [-DMAKE=greeter|template]
#       [-DREFERENCE=ON: the package holds the API reference]
#       -P example_from_kit.cmake
cmake_minimum_required(VERSION 3.25)

set(_settings FROM BUILD_DIR SOURCE_DIR GENERATOR BUILD_TYPE CXX CXX_FLAGS
              LINKER_FLAGS TOOLCHAIN MAKE REFERENCE)
if(NOT DEFINED SCRATCH)
  string(RANDOM LENGTH 8 tag)
  if(DEFINED ENV{TMPDIR})
    set(scratch $ENV{TMPDIR}/ventrik-kit-${tag})
  else()
    set(scratch /tmp/ventrik-kit-${tag})
  endif()
  file(MAKE_DIRECTORY ${scratch})
  set(arguments -DSCRATCH=${scratch})
  foreach(name IN LISTS _settings)
    if(DEFINED ${name})
      list(APPEND arguments "-D${name}=${${name}}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE status)
  file(REMOVE_RECURSE ${scratch})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${MAKE} from the kit (${FROM}) failed: ${status}")
  endif()
  return()
endif()
set(scratch ${SCRATCH})
if(NOT MAKE)
  set(MAKE who-is-online)
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${output}")
  endif()
endfunction()

if(FROM STREQUAL "install")
  set(prefix ${scratch}/kit)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
elseif(FROM STREQUAL "package")
  run(${CMAKE_CPACK_COMMAND} -G DEB -B ${scratch}/package
      --config ${BUILD_DIR}/CPackConfig.cmake)
  file(GLOB packages ${scratch}/package/*.deb)
  list(LENGTH packages count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages: ${packages}")
  endif()
  run(dpkg-deb --info ${packages})
  run(dpkg -x ${packages} ${scratch}/root)
  set(prefix ${scratch}/root/usr)
  # The guide and the examples come with it, and the reference where the
  # build makes one.
  set(doc ${prefix}/share/doc/ventrik-plugin-kit)
  set(docs writing-a-plugin.md images/call-counter-window.png
           examples/greeter/greeter.cpp)
  if(REFERENCE)
    list(APPEND docs reference/html/index.html reference/html/classPlugin.html)
  endif()
  foreach(file IN LISTS docs)
    if(NOT EXISTS ${doc}/${file})
      message(FATAL_ERROR "the package has no ${doc}/${file}")
    endif()
  endforeach()
  # The program's manual page and its bash completion, where a shell and
  # man look for them.
  foreach(file IN ITEMS share/man/man1/ventrik-host.1
                        share/bash-completion/completions/ventrik-host)
    if(NOT EXISTS ${prefix}/${file})
      message(FATAL_ERROR "the package has no ${prefix}/${file}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "FROM is install or package, not '${FROM}'")
endif()

file(GLOB config_dir LIST_DIRECTORIES true ${prefix}/lib*/cmake/Ventrik
     ${prefix}/lib/*/cmake/Ventrik)
if(NOT config_dir)
  message(FATAL_ERROR "no lib/cmake/Ventrik under ${prefix}")
endif()
list(GET config_dir 0 config_dir)

# Every header the kit installs finds the headers it includes in the kit.
file(GLOB_RECURSE headers ${prefix}/include/ventrik/*.h)
if(NOT headers)
  message(FATAL_ERROR "no headers under ${prefix}/include/ventrik")
endif()
foreach(header IN LISTS headers)
  file(STRINGS ${header} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS ${prefix}/include/ventrik/${included})
        message(FATAL_ERROR "${header} includes ${included}, which the kit "
                          "does not install")
    endif()
  endforeach()
endforeach()

if(MAKE STREQUAL "template")
  # The kit's template, made with the kit's own host program.
  set(example ${scratch}/greeter)
  run(${prefix}/bin/ventrik-host new greeter ${example})
else()
  # An example of the guide's, or a project of the kit's tests.
  set(project_dir ${SOURCE_DIR}/examples/${MAKE})
  if(NOT EXISTS ${project_dir})
    set(project_dir ${SOURCE_DIR}/tests/kit/${MAKE})
  endif()
  file(COPY ${project_dir} DESTINATION ${scratch})
  set(example ${scratch}/${MAKE})
endif()
set(options -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
            -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
            "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}"
            "-DCMAKE_MODULE_LINKER_FLAGS=${LINKER_FLAGS}"
            -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
if(TOOLCHAIN)
  # A cross build finds packages under its target's root only; the kit's
  # directory is named instead.
  list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${config_dir}/${TOOLCHAIN}
                      -DVentrik_DIR=${config_dir})
elseif(NOT MAKE STREQUAL "template")
  list(APPEND options -DCMAKE_PREFIX_PATH=${prefix})
endif()
if(MAKE STREQUAL "template")
  # Its preset names the kit it was made from.
  set(build ${example}/build/default)
  run(${CMAKE_COMMAND} -S ${example} --preset default ${options})
else()
  set(build ${example}/build)
  run(${CMAKE_COMMAND} -S ${example} -B ${build} ${options})
endif()
run(${CMAKE_COMMAND} --build ${build})

# Whatever the generator writes (compile and link lines, its own files, the
# cache), none of it may lead into the tree.  What the compiler and the
# linker make is left out: the kit's libraries bring the debug information
# of their own sources.
string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" tree_pattern
       "${SOURCE_DIR}/")
file(GLOB_RECURSE build_files ${build}/*)
foreach(file IN LISTS build_files)
  file(READ ${file} magic LIMIT 4 HEX)
  if(file MATCHES "\\.(o|obj)$" OR magic MATCHES "^(7f454c46|213c6172|4d5a)")
    continue()
  endif()
  file(STRINGS ${file} hits REGEX "${tree_pattern}" LIMIT_COUNT 1)
  if(hits)
    message(FATAL_ERROR "the example's build names a path into the tree in "
                        "${file}: ${hits}")
  endif()
endforeach()

run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure)
if(MAKE STREQUAL "template")
  # Its C++ test on the kit's test library is among them, each test found
  # by name: a template whose test went unbuilt has not passed.
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${build} -N
                  OUTPUT_VARIABLE listed)
  foreach(test IN ITEMS greeter.session greeter.Greeter.GreetsTheCallerInItsWindow
                        greeter.Greeter.AValueThatDoesNotFitIsRefused)
    string(FIND "${listed}" "${test}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the template's tests do not include ${test}:\n"
                          "${listed}")
    endif()
  endforeach()
endif()
message(STATUS "${example} built from the kit (${FROM}) and its tests passed")
