# The plug-in author's kit: the CMake package that find_package(Ventrik)
# reads, beside the targets the parts install, and its Debian package
# (cpack -G DEB).  The headers sit under include/ventrik/ in their parts'
# folders, so "framework/plugin.h" is included as in this tree.
include(CMakePackageConfigHelpers)

install(EXPORT VentrikTargets NAMESPACE Ventrik::
        DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VentrikConfig.cmake.in
  ${CMAKE_BINARY_DIR}/VentrikConfig.cmake
  INSTALL_DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
# A module made with another version's kit may differ at the boundary: a new
# major version is another kit.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VentrikConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_BINARY_DIR}/VentrikConfig.cmake
  ${CMAKE_BINARY_DIR}/VentrikConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikPlugin.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikPluginTest.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikRunSession.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikCheckExports.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VersionResource.cmake
  ${VENTRIK_VERSION_SCRIPT}
  ${VENTRIK_MODULE_DEF}
  DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
# A Windows kit is used from a cross build as ours is: the toolchain file
# it was built with, and the Wine runner its emulator setting names.
if(WIN32)
  install(FILES ${CMAKE_TOOLCHAIN_FILE} ${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake
          DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
  install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/wine-run
          DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
endif()

set(CPACK_PACKAGE_NAME ventrik-plugin-kit)
set(CPACK_PACKAGE_VENDOR Ventrik)
set(CPACK_PACKAGE_CONTACT "Ventrik developers <ventrik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Kit for writing Ventrik plug-in modules: framework, stand-in host, validator")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# What the programs and the stand-in need at run time, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cmake (>= 3.25), g++ (>= 4:12)")
include(CPack)
