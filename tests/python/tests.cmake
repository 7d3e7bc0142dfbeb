# The Python package, in virtual environments of Debian's interpreter
# (scripts/test-python.sh), against the library and command just built.
# Not under the sanitizers: their runtime would have to be loaded before
# the interpreter, which the package's users never do.
if(NOT KORVEL_SANITIZE)
  add_test(NAME python
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-python.sh $<TARGET_FILE:korvel32>
                   $<TARGET_FILE:korvel> ${CMAKE_BINARY_DIR}/python-test)
  set_tests_properties(python PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
endif()
