# cmake --install: the library with its soname, the public headers, a CMake package
# (find_package(TessaroEngine) gives TessaroEngine::TessaroEngine) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS TessaroEngine EXPORT TessaroEngineTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES engine/TessaroEngine.h engine/TessaroExport.h engine/TessaroRecords.h engine/RecordSizes.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/engine)
install(DIRECTORY engine/params/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/engine/params
  FILES_MATCHING PATTERN "*.h")

install(EXPORT TessaroEngineTargets NAMESPACE TessaroEngine::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TessaroEngine)
configure_package_config_file(cmake/TessaroEngineConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TessaroEngineConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TessaroEngine)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TessaroEngineConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TessaroEngineConfig.cmake
  ${CMAKE_BINARY_DIR}/TessaroEngineConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TessaroEngine)

if(NOT WIN32)
  # Relative to the file itself, so the installed tree can be moved or installed with --prefix.
  file(RELATIVE_PATH TESSARO_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  configure_file(cmake/tessaroengine.pc.in ${CMAKE_BINARY_DIR}/tessaroengine.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/tessaroengine.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
