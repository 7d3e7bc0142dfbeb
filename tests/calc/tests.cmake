# The Calc add-in's argument rules, without an office (the add-in in
# headless LibreOffice is scripts/test-calc.sh). Debian's interpreter, the
# one LibreOffice runs the add-in with, which has pytest.
find_program(KORVEL_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(KORVEL_SYSTEM_PYTHON3)
  add_test(NAME calc.cells
    COMMAND ${KORVEL_SYSTEM_PYTHON3} -m pytest -q -p no:cacheprovider ${CMAKE_CURRENT_LIST_DIR}/test_cells.py)
endif()
