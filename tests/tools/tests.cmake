# The korvel command and the installed package.

include(${PROJECT_SOURCE_DIR}/tools/help/topics.cmake)

# Unit tests of the command's code page table, escapes and pictures, and
# of the help table against the library.
target_sources(korvel_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tools/codepage.cpp ${PROJECT_SOURCE_DIR}/tools/escape.cpp
  ${PROJECT_SOURCE_DIR}/tools/svg.cpp ${PROJECT_SOURCE_DIR}/tools/bars.cpp ${PROJECT_SOURCE_DIR}/tools/bars/code128.cpp
  ${PROJECT_SOURCE_DIR}/tools/bars/itf.cpp ${PROJECT_SOURCE_DIR}/tools/bars/ean_upc.cpp
  ${PROJECT_SOURCE_DIR}/tools/help/help_table.cpp ${PROJECT_SOURCE_DIR}/tools/help/help_text.cpp
  ${PROJECT_SOURCE_DIR}/tools/help/header_text.cpp
  ${PROJECT_SOURCE_DIR}/tools/library.cpp ${PROJECT_SOURCE_DIR}/tools/session.cpp
  ${PROJECT_SOURCE_DIR}/tools/output.cpp ${PROJECT_SOURCE_DIR}/tools/loader_posix.cpp)
target_include_directories(korvel_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_compile_definitions(korvel_tests PRIVATE KORVEL_PROJECT_VERSION="${PROJECT_VERSION}")

# A stand-in library with state, empty and null answers, for the command.
add_library(korvel_fixture MODULE ${CMAKE_CURRENT_LIST_DIR}/fixture.c)

if(TARGET korvel)
  foreach(case call check errors null codepage batch coprocess list demo help version usage boxes svg slip slipruns print pix locale)
    add_test(NAME korvel.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/korvel_test.sh ${case}
        $<TARGET_FILE:korvel> $<TARGET_FILE:korvel32> $<TARGET_FILE:korvel_fixture>)
    set_tests_properties(korvel.${case} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
  set_tests_properties(korvel.print PROPERTIES
    ENVIRONMENT LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0)
  # The manual pages the package ships, from the command's own texts.
  add_test(NAME korvel.manpages
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/manpage_test.sh ${PROJECT_SOURCE_DIR} $<TARGET_FILE:korvel>)
  set_tests_properties(korvel.manpages PROPERTIES SKIP_RETURN_CODE 77)
  add_test(NAME korvel.synopsis
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/synopsis_test.sh ${PROJECT_SOURCE_DIR} $<TARGET_FILE:korvel>)
  # A stateless print run split over processes by GNU parallel.
  add_test(NAME korvel.parallel
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/parallel_test.sh $<TARGET_FILE:korvel> $<TARGET_FILE:korvel32>)
  set_tests_properties(korvel.parallel PROPERTIES SKIP_RETURN_CODE 77)
endif()

add_test(NAME install.package
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh
    ${PROJECT_BINARY_DIR} ${CMAKE_C_COMPILER} "${KORVEL_SANITIZE}" ${CMAKE_INSTALL_LIBDIR}
    ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR})

# The example hosts the documentation shows, against the build tree.
add_test(NAME examples.build_tree
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/examples_test.sh
    ${PROJECT_SOURCE_DIR} $<TARGET_FILE:korvel32> ${CMAKE_C_COMPILER} "${KORVEL_SANITIZE}")

# The Debian packages: made by scripts/package.sh (a Release build of its
# own), held to lintian, installed into a scratch root and used there. Not
# under the sanitizers: the packages are built without them.
if(NOT KORVEL_SANITIZE)
  add_test(NAME package.deb
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deb_test.sh ${PROJECT_SOURCE_DIR} ${CMAKE_C_COMPILER})
  set_tests_properties(package.deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
