# Installing the library: libtarnwick.a, tarnwick.h, the CMake package
# (Tarnwick::tarnwick through find_package(Tarnwick)) and tarnwick.pc for
# pkg-config. Nothing else of the tree is installed.
option(TW_INSTALL "Add Tarnwick's install rules" ${PROJECT_IS_TOP_LEVEL})
if(NOT TW_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)
set(tw_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnwick)

set_target_properties(tarnwick PROPERTIES EXPORT_NAME tarnwick)
install(TARGETS tarnwick EXPORT TarnwickTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES toolkit/tarnwick.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT TarnwickTargets NAMESPACE Tarnwick:: DESTINATION ${tw_package_dir})

configure_package_config_file(cmake/TarnwickConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TarnwickConfig.cmake INSTALL_DESTINATION ${tw_package_dir})
# Before 1.0 a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarnwickConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TarnwickConfig.cmake ${PROJECT_BINARY_DIR}/TarnwickConfigVersion.cmake
  DESTINATION ${tw_package_dir})

# The prefix is found from the .pc file's own place, so the installed tree
# can move. The library is static only: its platform libraries belong in
# Libs, not Libs.private.
file(RELATIVE_PATH tw_pc_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" tw_pc_prefix "${tw_pc_prefix}")
list(TRANSFORM TW_PLATFORM_LIBS PREPEND -l OUTPUT_VARIABLE tw_pc_libs)
list(JOIN tw_pc_libs " " tw_pc_libs)
configure_file(cmake/tarnwick.pc.in ${PROJECT_BINARY_DIR}/tarnwick.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tarnwick.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
