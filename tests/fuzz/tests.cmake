# The fuzz target's committed corpus, fed to the same entry point by a
# plain main, so the ordinary and the sanitizer builds replay it too.
add_executable(korvel_fuzz_replay
  ${PROJECT_SOURCE_DIR}/fuzz/replay.cpp ${PROJECT_SOURCE_DIR}/fuzz/fuzz_target.cpp)
target_include_directories(korvel_fuzz_replay PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(korvel_fuzz_replay PRIVATE korvel32_objects ${CMAKE_DL_LIBS})
set_target_properties(korvel_fuzz_replay PROPERTIES ENABLE_EXPORTS ON)
add_test(NAME fuzz.corpus_replay
         COMMAND korvel_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/corpus)

# The committed corpus is what fuzz/make_corpus.py makes of the tables.
find_program(KORVEL_PYTHON3 python3)
if(KORVEL_PYTHON3)
  add_test(NAME fuzz.corpus_current
           COMMAND ${KORVEL_PYTHON3} ${PROJECT_SOURCE_DIR}/fuzz/make_corpus.py --check)
endif()
