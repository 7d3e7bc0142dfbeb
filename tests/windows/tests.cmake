# The batch that scripts/test-windows.sh runs through the Windows DLLs
# and through this build's library, to compare their answers.
add_executable(korvel_make_batch ${CMAKE_CURRENT_LIST_DIR}/make_batch.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/catalogue.cpp)
target_include_directories(korvel_make_batch PRIVATE ${PROJECT_SOURCE_DIR}/tests
  ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include ${KORVEL_GENERATED_DIR})
target_link_libraries(korvel_make_batch PRIVATE ${CMAKE_DL_LIBS})
