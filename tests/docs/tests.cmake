# The documentation's relative links lead somewhere.
find_program(KORVEL_PYTHON3 python3)
if(KORVEL_PYTHON3)
  add_test(NAME docs.links
    COMMAND ${KORVEL_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/links_test.py ${PROJECT_SOURCE_DIR})
endif()
