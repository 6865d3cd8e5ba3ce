# How a plug-in module is made, the same in this tree and for an author
# who uses the installed kit (find_package(Ventrik)): the tree's own
# modules come from ventrik_add_plugin too.
#
# What it needs is named only through the package's own names: the targets
# Ventrik::framework, Ventrik::win16, Ventrik::TARSELW (Windows:
# Ventrik::TARSELW_by_ordinal) and the export files VENTRIK_VERSION_SCRIPT
# and VENTRIK_MODULE_DEF, which the tree makes and the kit installs.
include_guard(GLOBAL)

set(_VENTRIK_PLUGIN_DIR ${CMAKE_CURRENT_LIST_DIR})

# Gives a plug-in module exactly the entry points as its exports: a version
# script that keeps every other symbol local (ELF), or a module-definition
# file that exports each entry point under its name and its ordinal and
# nothing else (PE).
function(ventrik_module_exports target)
  if(WIN32)
    target_sources(${target} PRIVATE ${VENTRIK_MODULE_DEF})
  else()
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${VENTRIK_VERSION_SCRIPT})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 ${VENTRIK_VERSION_SCRIPT})
  endif()
endfunction()

# The instrumented copy's compiler and linker flags: AddressSanitizer and
# UBSan, each fault the end of the run, frames kept for the report.
set(VENTRIK_CHECKED_FLAGS -fsanitize=address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
# ON: the plug-ins are built with coverage, and the target "coverage"
# runs the project's tests and reports what of its own sources ran.
option(VENTRIK_COVERAGE
       "Build the plug-ins with coverage; the target coverage reports it" OFF)

# Set it OFF to build no instrumented copies at all.
option(VENTRIK_CHECKED_COPIES
       "Build an instrumented copy (<name>.checked.so) beside each plug-in" ON)

# The project's own object library that `library` names (through an alias
# too), in `out_var`; empty for anything else: an imported target, a
# library of another kind, a flag.
function(_ventrik_own_object_library library out_var)
  set(${out_var} "" PARENT_SCOPE)
  if(NOT TARGET ${library})
    return()
  endif()
  get_target_property(aliased ${library} ALIASED_TARGET)
  if(aliased)
    set(library ${aliased})
  endif()
  get_target_property(type ${library} TYPE)
  get_target_property(imported ${library} IMPORTED)
  if(NOT imported AND type STREQUAL "OBJECT_LIBRARY")
    set(${out_var} ${library} PARENT_SCOPE)
  endif()
endfunction()

# The objects of an object library of the project's own, compiled again
# with the instrumented copy's flags: <library>_checked, made once.  What
# is not such a library is linked as it is.
function(_ventrik_checked_library library out_var flags)
  set(${out_var} ${library} PARENT_SCOPE)
  _ventrik_own_object_library(${library} library)
  if(NOT library)
    return()
  endif()
  set(copy ${library}_checked)
  set(${out_var} ${copy} PARENT_SCOPE)
  if(TARGET ${copy})
    return()
  endif()
  get_target_property(sources ${library} SOURCES)
  get_target_property(source_dir ${library} SOURCE_DIR)
  set(absolute)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    list(APPEND absolute ${source})
  endforeach()
  add_library(${copy} OBJECT EXCLUDE_FROM_ALL ${absolute})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                   COMPILE_FEATURES CXX_VISIBILITY_PRESET
                   VISIBILITY_INLINES_HIDDEN C_STANDARD CXX_STANDARD
                   INTERFACE_INCLUDE_DIRECTORIES
                   INTERFACE_COMPILE_DEFINITIONS LINK_LIBRARIES
                   INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${library} ${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_options(${copy} PRIVATE ${flags})
endfunction()

# The build identity of a module (or of its instrumented copy): a source
# of its own, remade at every build from the contents of the sources and
# the compile settings the target has when the project is generated, so
# that a copy built from other sources or definitions than the module's
# carries another identity (VentrikBuildIdentity.cmake).
function(_ventrik_build_identity target libraries)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_build_identity.cpp)
  # Not the generated files of its own, nor CMake's rule files beside them.
  set(own "(_checked)?_(build_identity|version_resource)\\.cpp$|\\.rule$")
  set(sources "$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,EXCLUDE,${own}>")
  # The sources of the project's object libraries it links are its own too.
  foreach(named IN LISTS libraries)
    _ventrik_own_object_library(${named} library)
    if(NOT library)
      continue()
    endif()
    get_target_property(library_dir ${library} SOURCE_DIR)
    string(APPEND sources ";$<PATH:ABSOLUTE_PATH,$<FILTER:$<TARGET_PROPERTY:${library},SOURCES>,EXCLUDE,\\.rule$>,${library_dir}>")
  endforeach()
  # The sanitizers' flags are the copy's alone (whatever their values); the
  # rest must agree.
  list(TRANSFORM VENTRIK_CHECKED_FLAGS REPLACE "=.*" "=" OUTPUT_VARIABLE own_flags)
  list(JOIN own_flags "|" flags)
  set(settings
    "$<JOIN:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,|>"
    "$<JOIN:$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,EXCLUDE,^(${flags})>,|>"
    "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>"
    "$<JOIN:$<TARGET_PROPERTY:${target},COMPILE_FEATURES>,|>")
  list(JOIN settings "#" settings)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DOUT=${source} "-DSOURCES=${sources}"
            "-DSETTINGS=${settings}"
            -P ${_VENTRIK_PLUGIN_DIR}/VentrikBuildIdentity.cmake
    DEPENDS ${sources} ${_VENTRIK_PLUGIN_DIR}/VentrikBuildIdentity.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Build identity of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# Once the whole project is configured: the instrumented copy <target>_checked
# takes every setting of the module <target>, whenever it was set (before
# or after ventrik_add_plugin, from any directory), its sources and what it
# links, object libraries of the project compiled again with the copy's
# flags, and then those flags.
function(_ventrik_finish_checked target flags)
  set(copy ${target}_checked)
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES
                   COMPILE_FEATURES LINK_OPTIONS LINK_DIRECTORIES
                   PRECOMPILE_HEADERS C_STANDARD C_STANDARD_REQUIRED
                   C_EXTENSIONS CXX_STANDARD CXX_STANDARD_REQUIRED
                   CXX_EXTENSIONS POSITION_INDEPENDENT_CODE
                   C_VISIBILITY_PRESET CXX_VISIBILITY_PRESET
                   VISIBILITY_INLINES_HIDDEN INTERPROCEDURAL_OPTIMIZATION
                   LINK_DEPENDS LINK_WHAT_YOU_USE)
    get_target_property(value ${target} ${property})
    if(value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${copy} PROPERTY ${property})
    else()
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  set_property(TARGET ${copy} APPEND PROPERTY COMPILE_OPTIONS ${flags})
  set_property(TARGET ${copy} APPEND PROPERTY LINK_OPTIONS ${flags})

  # The copy keeps its own version resource and identity; the rest of its
  # sources are the module's.
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(module_sources ${target} SOURCES)
  get_target_property(copy_sources ${copy} SOURCES)
  set(sources)
  foreach(source IN LISTS copy_sources)
    if(source MATCHES "/${copy}_(version_resource|build_identity)\\.cpp$")
      list(APPEND sources ${source})
    endif()
  endforeach()
  foreach(source IN LISTS module_sources)
    if(source MATCHES "/${target}_(version_resource|build_identity)\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source} AND NOT source MATCHES "^\\$<")
      set(source ${source_dir}/${source})
    endif()
    list(APPEND sources ${source})
  endforeach()
  set_property(TARGET ${copy} PROPERTY SOURCES ${sources})

  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(copies)
  foreach(library IN LISTS libraries)
    # The kit's own parts are linked as they are, as in the module.
    if(library MATCHES "^Ventrik::")
      list(APPEND copies ${library})
      continue()
    endif()
    _ventrik_checked_library(${library} copied "${flags}")
    list(APPEND copies ${copied})
  endforeach()
  set_property(TARGET ${copy} PROPERTY LINK_LIBRARIES ${copies})
endfunction()

# One module file from the sources and libraries, with the exports, the
# binding to TARSELW, the version resource and the check of its export
# table that every module gets.
function(_ventrik_make_module target output_name file_name sources libraries
                              resource version_strings)
  add_library(${target} MODULE ${sources})
  target_link_libraries(${target} PRIVATE Ventrik::framework
                                          ${libraries} Ventrik::win16)
  ventrik_module_exports(${target})
  if(WIN32)
    target_link_libraries(${target} PRIVATE Ventrik::TARSELW_by_ordinal)
    # In the tree the service module is built too: not linked against, but
    # the module is no use without it.
    if(TARGET TARSELW)
      add_dependencies(${target} TARSELW)
    endif()
  else()
    target_link_libraries(${target} PRIVATE Ventrik::TARSELW)
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${output_name}
    SUFFIX ${CMAKE_SHARED_MODULE_SUFFIX}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  if(resource)
    ventrik_add_version_resource(${target}
      FILE_DESCRIPTION "Scripting DLL"
      INTERNAL_NAME ${output_name}
      PRODUCT_NAME ${PROJECT_NAME}
      ORIGINAL_FILENAME ${file_name}
      ${version_strings})
  endif()

  if(WIN32)
    set(reader -DOBJDUMP=${CMAKE_OBJDUMP})
  else()
    set(reader -DNM=${CMAKE_NM})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} ${reader} -DMODULE=$<TARGET_FILE:${target}>
            -DEXPORTS=${VENTRIK_MODULE_DEF}
            -P ${_VENTRIK_PLUGIN_DIR}/VentrikCheckExports.cmake
    COMMENT "Export table of ${output_name}${CMAKE_SHARED_MODULE_SUFFIX}"
    VERBATIM)
endfunction()

# The project's target "coverage", made once (VentrikCoverageReport.cmake).
function(_ventrik_coverage_target)
  if(TARGET coverage)
    return()
  endif()
  find_program(VENTRIK_GCOVR gcovr)
  if(NOT VENTRIK_GCOVR)
    message(FATAL_ERROR "VENTRIK_COVERAGE needs gcovr for its report: it "
                        "comes with Debian's gcovr (apt-get install gcovr)")
  endif()
  add_custom_target(coverage
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DBUILD_DIR=${CMAKE_BINARY_DIR} -DGCOVR=${VENTRIK_GCOVR}
            -DCTEST=${CMAKE_CTEST_COMMAND}
            -P ${_VENTRIK_PLUGIN_DIR}/VentrikCoverageReport.cmake
    COMMENT "The tests, and what of ${PROJECT_NAME}'s sources they ran"
    USES_TERMINAL VERBATIM)
endfunction()

# ventrik_add_plugin(<target>
#                    SOURCES source...
#                    [OUTPUT_NAME name]          file name without suffix;
#                                                default <target>
#                    [LINK_LIBRARIES library...] more of what it links,
#                                                e.g. Ventrik::fields
#                    [VERSION_STRINGS COMPANY_NAME .. FILE_DESCRIPTION ..
#                                     INTERNAL_NAME .. PRODUCT_NAME ..]
#                    [NO_VERSION_RESOURCE]
#                    [NO_CHECKED_COPY]
#                    [VALIDATE [LEVEL n]])
#
# Makes <name>.so (Windows: <name>.dll) from the sources and the framework,
# which supplies the entry points; the sources define CreatePlugin.  The
# module
#  - exports the entry points and nothing else (Windows: by name
#    and by ordinal), checked after every link: a module whose export table
#    holds one symbol more or one less is removed and the build fails;
#  - is bound to the host's service module TARSELW at load time (Windows:
#    every service imported by ordinal), with every symbol resolved when it
#    is linked (-z defs);
#  - carries its own version resource, from the project's VERSION and the
#    strings given (FileDescription "Scripting DLL", InternalName the name,
#    ProductName the project's name and OriginalFilename the file unless
#    given otherwise).
#
# Beside it (with GCC, not on Windows, and unless NO_CHECKED_COPY or
# VENTRIK_CHECKED_COPIES is OFF) comes <name>.checked.so, target
# <target>_checked: the same module, with every setting the target has at
# the end of the configuration (definitions, options, include directories,
# features, libraries, sources added later), and the object libraries of
# this project that it links, built with AddressSanitizer and UBSan.
# "ventrik-host validate" runs it where a fault would go unseen in the
# module itself, e.g. a text getter that writes past the buffer.  Both
# carry a build identity (section .ventrik.build) made from their sources
# and settings; the validator uses a copy only when it matches the
# module's.
#
# With VENTRIK_COVERAGE ON, the module (and its copy) is built with
# coverage, and the target "coverage" runs the project's tests and reports
# which lines and branches of the project's own sources ran (gcovr).
#
# VALIDATE adds a test, <target>.validate, that runs "ventrik-host
# validate" on the module (at LEVEL n, else the validator's default) with
# its instrumented copy, and writes the JUnit report to
# <target>.validate.xml in the build tree.  Its random inputs come from
# one seed per target, so that a fault found once is found on every
# build: SEED n, else a number made of the target's name; the validator
# prints it.  Not on Windows: the validator runs its checks in POSIX
# processes.
function(ventrik_add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG
                        "NO_VERSION_RESOURCE;NO_CHECKED_COPY;VALIDATE"
                        "OUTPUT_NAME;LEVEL;SEED"
                        "SOURCES;LINK_LIBRARIES;VERSION_STRINGS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ventrik_add_plugin(${target}): unknown arguments "
                        "${ARG_UNPARSED_ARGUMENTS}")
  endif()
  foreach(option LEVEL SEED)
    if(DEFINED ARG_${option} AND NOT ARG_VALIDATE)
      message(FATAL_ERROR "ventrik_add_plugin(${target}): ${option} belongs "
                          "to VALIDATE")
    endif()
  endforeach()
  if(DEFINED ARG_SEED AND NOT ARG_SEED MATCHES "^[0-9]+$")
    message(FATAL_ERROR "ventrik_add_plugin(${target}): SEED is a whole "
                        "number, not \"${ARG_SEED}\"")
  endif()
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${target})
  endif()
  set(file_name ${ARG_OUTPUT_NAME}${CMAKE_SHARED_MODULE_SUFFIX})
  set(resource ON)
  if(ARG_NO_VERSION_RESOURCE)
    set(resource OFF)
  endif()

  _ventrik_make_module(${target} ${ARG_OUTPUT_NAME} ${file_name}
                       "${ARG_SOURCES}" "${ARG_LINK_LIBRARIES}" ${resource}
                       "${ARG_VERSION_STRINGS}")
  if(VENTRIK_COVERAGE)
    # The instrumented copy takes them over with the rest.
    target_compile_options(${target} PRIVATE --coverage)
    target_link_options(${target} PRIVATE --coverage)
    _ventrik_coverage_target()
  endif()

  set(checked OFF)
  if(NOT WIN32 AND NOT ARG_NO_CHECKED_COPY AND VENTRIK_CHECKED_COPIES
     AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(checked ON)
    _ventrik_make_module(${target}_checked ${ARG_OUTPUT_NAME}.checked
                         ${file_name} "${ARG_SOURCES}" "" ${resource}
                         "${ARG_VERSION_STRINGS}")
    _ventrik_build_identity(${target} "${ARG_LINK_LIBRARIES}")
    _ventrik_build_identity(${target}_checked "${ARG_LINK_LIBRARIES}")
    # Its settings are the module's as they stand at the end, not now.
    cmake_language(EVAL CODE "
      cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
        CALL _ventrik_finish_checked [[${target}]] [[${VENTRIK_CHECKED_FLAGS}]])")
  endif()

  if(ARG_VALIDATE AND NOT WIN32)
    set(arguments)
    if(DEFINED ARG_LEVEL)
      list(APPEND arguments --level ${ARG_LEVEL})
    endif()
    if(NOT DEFINED ARG_SEED)
      # The first 32 bits of the name's hash: the same on every build.
      string(SHA1 name_hash "${target}")
      string(SUBSTRING "${name_hash}" 0 8 name_hash)
      math(EXPR ARG_SEED "0x${name_hash}" OUTPUT_FORMAT DECIMAL)
    endif()
    list(APPEND arguments --seed ${ARG_SEED})
    if(checked)
      list(APPEND arguments --checked $<TARGET_FILE:${target}_checked>)
    endif()
    add_test(NAME ${target}.validate
      COMMAND $<TARGET_FILE:Ventrik::ventrik-host> validate ${arguments}
              --junit ${CMAKE_CURRENT_BINARY_DIR}/${target}.validate.xml
              $<TARGET_FILE:${target}>)
  endif()
endfunction()
