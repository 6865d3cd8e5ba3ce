# The plug-in author's kit: the CMake package that find_package(Ventrik)
# reads, beside the targets the parts install, and its Debian package
# (cpack -G DEB).  The headers sit under include/ventrik/ in their parts'
# folders, so "framework/plugin.h" is included as in this tree.
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/Reference.cmake)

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
  ${CMAKE_CURRENT_LIST_DIR}/VentrikBuildIdentity.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikCoverageReport.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikPluginTest.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikRunSession.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VentrikCheckExports.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VersionResource.cmake
  ${VENTRIK_VERSION_SCRIPT}
  ${VENTRIK_MODULE_DEF}
  DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
# The toolchain files of the Windows builds and the Wine runner they name:
# in a Windows kit, the one it was built with, used from a cross build as
# ours is; in the Linux kit both, so that a project's Windows presets find
# them whether or not the Windows kit is there, and say what is missing.
if(WIN32)
  install(FILES ${CMAKE_TOOLCHAIN_FILE} ${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake
          DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
else()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake
                ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686.cmake
                ${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake
          DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})
endif()
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/wine-run
        DESTINATION ${VENTRIK_INSTALL_CMAKEDIR})

set(CPACK_PACKAGE_VENDOR Ventrik)
set(CPACK_PACKAGE_CONTACT "Ventrik developers <ventrik@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
if(WIN32)
  # The Windows kit: Windows libraries and programs, the same on every
  # machine that builds for Windows (architecture all), under the target's
  # root in Debian's mingw-w64 layout, where the toolchain files look.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    set(_triple i686-w64-mingw32)
    set(CPACK_PACKAGE_NAME ventrik-plugin-kit-windows32)
    set(_bits 32)
    set(_mingw g++-mingw-w64-i686)
    set(_wine wine32)
  else()
    set(_triple x86_64-w64-mingw32)
    set(CPACK_PACKAGE_NAME ventrik-plugin-kit-windows)
    set(_bits 64)
    set(_mingw g++-mingw-w64-x86-64)
    set(_wine wine64)
  endif()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "Kit for writing Ventrik plug-in modules for ${_bits}-bit Windows")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr/${_triple})
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "ventrik-plugin-kit (= ${PROJECT_VERSION}), ${_mingw}")
  # Wine's fonts hold the dialog font the windows are drawn in.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${_wine}, fonts-wine")
else()
  set(CPACK_PACKAGE_NAME ventrik-plugin-kit)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "Kit for writing Ventrik plug-in modules: framework, stand-in host, validator")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # What the programs and the stand-in need at run time, found by dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "cmake (>= 3.25), g++ (>= 4:12)")
  # gcovr makes the coverage report of a project built with VENTRIK_COVERAGE;
  # fonts-wine holds the dialog font the pictures measure texts in.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcovr, fonts-wine")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS
      "ventrik-plugin-kit-windows, ventrik-plugin-kit-windows32")
endif()
include(CPack)
