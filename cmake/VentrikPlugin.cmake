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

# ventrik_add_plugin(<target>
#                    SOURCES source...
#                    [OUTPUT_NAME name]          file name without suffix;
#                                                default <target>
#                    [LINK_LIBRARIES library...] more of what it links,
#                                                e.g. Ventrik::fields
#                    [VERSION_STRINGS COMPANY_NAME .. FILE_DESCRIPTION ..
#                                     INTERNAL_NAME .. PRODUCT_NAME ..]
#                    [NO_VERSION_RESOURCE])
#
# Makes <name>.so (Windows: <name>.dll) from the sources and the framework,
# which supplies the entry points; the sources define CreatePlugin.  The
# module
#  - exports the nineteen entry points and nothing else (Windows: by name
#    and by ordinal), checked after every link: a module whose export table
#    holds one symbol more or one less is removed and the build fails;
#  - is bound to the host's service module TARSELW at load time (Windows:
#    every service imported by ordinal), with every symbol resolved when it
#    is linked (-z defs);
#  - carries its own version resource, from the project's VERSION and the
#    strings given (FileDescription "Scripting DLL", InternalName the name,
#    ProductName the project's name and OriginalFilename the file unless
#    given otherwise).
function(ventrik_add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_VERSION_RESOURCE" "OUTPUT_NAME"
                        "SOURCES;LINK_LIBRARIES;VERSION_STRINGS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ventrik_add_plugin(${target}): unknown arguments "
                        "${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${target})
  endif()
  set(file_name ${ARG_OUTPUT_NAME}${CMAKE_SHARED_MODULE_SUFFIX})

  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE Ventrik::framework
                                          ${ARG_LINK_LIBRARIES} Ventrik::win16)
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
    PREFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME}
    SUFFIX ${CMAKE_SHARED_MODULE_SUFFIX}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  if(NOT ARG_NO_VERSION_RESOURCE)
    ventrik_add_version_resource(${target}
      FILE_DESCRIPTION "Scripting DLL"
      INTERNAL_NAME ${ARG_OUTPUT_NAME}
      PRODUCT_NAME ${PROJECT_NAME}
      ORIGINAL_FILENAME ${file_name}
      ${ARG_VERSION_STRINGS})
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
    COMMENT "Export table of ${file_name}"
    VERBATIM)
endfunction()
