# The korvel command and the installed package.

# Unit tests of the command's code page table, escapes and pictures.
target_sources(korvel_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tools/codepage.cpp ${PROJECT_SOURCE_DIR}/tools/escape.cpp
  ${PROJECT_SOURCE_DIR}/tools/svg.cpp)
target_include_directories(korvel_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools)

# A stand-in library with state, empty and null answers, for the command.
add_library(korvel_fixture MODULE ${CMAKE_CURRENT_LIST_DIR}/fixture.c)

if(TARGET korvel)
  foreach(case call errors null codepage batch list demo boxes svg)
    add_test(NAME korvel.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/korvel_test.sh ${case}
        $<TARGET_FILE:korvel> $<TARGET_FILE:korvel32> $<TARGET_FILE:korvel_fixture>)
    set_tests_properties(korvel.${case} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
endif()

add_test(NAME install.package
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh
    ${PROJECT_BINARY_DIR} ${CMAKE_C_COMPILER} "${KORVEL_SANITIZE}" ${CMAKE_INSTALL_LIBDIR}
    ${CMAKE_COMMAND})
