# Every part of the tree is reached by its path from the top: an include
# line names the part's folder ("framework/plugin.h"). A target that links a
# part gets an include root holding that part's folder alone, so a file can
# only include the parts its target declares it uses.  Installed, the
# headers keep their folders under include/ventrik/, so the same include
# lines work against the kit.
#
# A part's include root is given by the part itself: only the CMakeLists
# of `folder`, or of a folder above it (tests/ for tests/support), may call
# this for it.  A target elsewhere that needs the part's headers links one
# of the part's targets, so no include reaches a part that no link backs.
#
# ventrik_part_root(target PUBLIC|INTERFACE|PRIVATE folder)
function(ventrik_part_root target scope folder)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(FIND "${folder}/" "${here}/" at)
  if(NOT at EQUAL 0)
    message(SEND_ERROR
      "${here}/CMakeLists.txt gives ${target} the include root of ${folder}/, "
      "which belongs to ${folder}/: link a target of ${folder}/ instead")
  endif()
  set(root ${CMAKE_BINARY_DIR}/part-roots/${folder})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>
                             $<INSTALL_INTERFACE:${VENTRIK_INSTALL_INCLUDEDIR}>)
endfunction()

# Installs a part's headers for plug-in authors, in the part's folder.
#
# ventrik_install_headers(folder header...)
function(ventrik_install_headers folder)
  install(FILES ${ARGN} DESTINATION ${VENTRIK_INSTALL_INCLUDEDIR}/${folder})
  # The API reference reads the same headers (cmake/Reference.cmake), each
  # found as "folder/header.h" from the root it sits under.
  foreach(header IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${header})
      set(header ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    endif()
    set_property(GLOBAL APPEND PROPERTY VENTRIK_INSTALLED_HEADERS ${header})
    string(LENGTH "/${folder}" tail)
    get_filename_component(dir ${header} DIRECTORY)
    string(LENGTH "${dir}" length)
    math(EXPR length "${length} - ${tail}")
    if(length GREATER 0)
      string(SUBSTRING "${dir}" 0 ${length} root)
      set_property(GLOBAL APPEND PROPERTY VENTRIK_INSTALLED_HEADER_ROOTS ${root})
    endif()
  endforeach()
endfunction()
