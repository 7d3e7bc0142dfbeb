# What `cmake --install` puts in place for hosts: the library with its
# SONAME links, the header, a pkg-config file and a CMake package.
include(CMakePackageConfigHelpers)

set(KORVEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/korvel32)
set(KORVEL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS korvel32 EXPORT korvel32Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT korvel32Targets
  NAMESPACE korvel32::
  DESTINATION ${KORVEL_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/korvel32Config.cmake.in
  ${PROJECT_BINARY_DIR}/korvel32Config.cmake
  INSTALL_DESTINATION ${KORVEL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/korvel32ConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/korvel32Config.cmake
  ${PROJECT_BINARY_DIR}/korvel32ConfigVersion.cmake
  DESTINATION ${KORVEL_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place, so that an
# install under another --prefix than the configured one still works. An
# install into /usr (a system package) names its paths plainly instead:
# pkg-config leaves out the system's own directories only when it sees
# them as they are.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}"
   OR CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KORVEL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(KORVEL_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(KORVEL_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH KORVEL_PC_UP "/prefix/${KORVEL_PC_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" KORVEL_PC_UP "${KORVEL_PC_UP}")
  set(KORVEL_PC_PREFIX "\${pcfiledir}/${KORVEL_PC_UP}")
  set(KORVEL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(KORVEL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvel32.pc.in ${PROJECT_BINARY_DIR}/korvel32.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/korvel32.pc DESTINATION ${KORVEL_PC_DIR})
