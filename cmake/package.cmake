# `cpack` in the build directory makes korvel32_VERSION_ARCH.deb: what
# `cmake --install` puts in place, under /usr.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel32)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Korvel32 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text functions for document-printing hosts")
set(CPACK_PACKAGE_DESCRIPTION
  "libkorvel32.so with its header, pkg-config and CMake files, and the korvel command.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the Korvel32 developers")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
if(KORVEL_HAVE_QRENCODE)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqrencode4")  # the korvel command's QR pictures
endif()
include(CPack)
