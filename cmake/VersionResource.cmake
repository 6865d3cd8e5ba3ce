# Used in the tree and by the installed kit alike (ventrik_add_plugin).
include_guard(GLOBAL)

# ventrik_add_version_resource(target ORIGINAL_FILENAME name
#                              [COMPANY_NAME ..] [FILE_DESCRIPTION ..]
#                              [INTERNAL_NAME ..] [PRODUCT_NAME ..])
#
# Gives a module its version resource: the versions from the project's
# VERSION, the strings given here (FileVersion and ProductVersion are the
# version), language 0409 with code page 04e4.  An ELF module gets it as its
# .ventrik.version section: the settings are written to <target>.version
# and make_version_resource turns that into the section.  A Windows module
# gets the same settings as a resource script, <target>.rc.
function(ventrik_add_version_resource target)
  cmake_parse_arguments(ARG ""
    "ORIGINAL_FILENAME;COMPANY_NAME;FILE_DESCRIPTION;INTERNAL_NAME;PRODUCT_NAME"
    "" ${ARGN})
  set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
  foreach(part PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND parts 0)
    else()
      list(APPEND parts ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN parts "." version)
  list(JOIN parts "," version_commas)

  # The string table, in order: name=value lines.
  set(strings "")
  foreach(field IN ITEMS COMPANY_NAME FILE_DESCRIPTION FILE_VERSION
                         INTERNAL_NAME ORIGINAL_FILENAME PRODUCT_NAME
                         PRODUCT_VERSION)
    string(REPLACE "_" ";" words ${field})
    set(name "")
    foreach(word IN LISTS words)
      string(SUBSTRING ${word} 0 1 first)
      string(SUBSTRING ${word} 1 -1 rest)
      string(TOLOWER "${rest}" rest)
      string(APPEND name "${first}${rest}")
    endforeach()
    if(field MATCHES "_VERSION$")
      list(APPEND strings "${name}=${version}")
    elseif(DEFINED ARG_${field})
      list(APPEND strings "${name}=${ARG_${field}}")
    endif()
  endforeach()

  if(WIN32)
    set(rc "// The version resource of ${ARG_ORIGINAL_FILENAME}; made by CMake.\n")
    string(APPEND rc "1 VERSIONINFO\nFILEVERSION ${version_commas}\n"
      "PRODUCTVERSION ${version_commas}\nFILEFLAGSMASK 0x3f\nFILEFLAGS 0x0\n"
      "FILEOS 0x40004\nFILETYPE 0x2\nFILESUBTYPE 0x0\nBEGIN\n"
      "  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904e4\"\n    BEGIN\n")
    foreach(entry IN LISTS strings)
      string(FIND "${entry}" "=" eq)
      string(SUBSTRING "${entry}" 0 ${eq} name)
      math(EXPR from "${eq} + 1")
      string(SUBSTRING "${entry}" ${from} -1 value)
      string(REPLACE "\"" "\"\"" value "${value}")
      string(APPEND rc "      VALUE \"${name}\", \"${value}\\0\"\n")
    endforeach()
    string(APPEND rc "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n"
      "    VALUE \"Translation\", 0x409, 1252\n  END\nEND\n")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    file(CONFIGURE OUTPUT ${script} CONTENT "${rc}" @ONLY)
    target_sources(${target} PRIVATE ${script})
    return()
  endif()

  set(text "# The version resource of ${ARG_ORIGINAL_FILENAME}.\n")
  string(APPEND text "version=${version}\nproduct_version=${version}\n"
                     "file_os=0\nfile_type=2\nlanguage=0409\ncode_page=04e4\n")
  foreach(entry IN LISTS strings)
    string(APPEND text "${entry}\n")
  endforeach()
  set(description ${CMAKE_CURRENT_BINARY_DIR}/${target}.version)
  file(CONFIGURE OUTPUT ${description} CONTENT "${text}" @ONLY)

  # The tool is ours in the tree and the kit's installed one for an author.
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource.cpp)
  get_target_property(tool Ventrik::make_version_resource ALIASED_TARGET)
  if(NOT tool)
    set(tool $<TARGET_FILE:Ventrik::make_version_resource>)
  endif()
  add_custom_command(OUTPUT ${source}
    COMMAND $<TARGET_FILE:Ventrik::make_version_resource> ${description} ${source}
    DEPENDS ${tool} ${description}
    COMMENT "Version resource of ${ARG_ORIGINAL_FILENAME}")
  target_sources(${target} PRIVATE ${source})
endfunction()
