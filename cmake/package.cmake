# The documents an install carries beside the library. The Debian packages
# are made by scripts/package.sh from an install into a staging folder.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
