# The reliability campaign: hostile files and full disks through the
# korvel command, each case under a timeout.
add_library(korvel_enospc_shim MODULE ${CMAKE_CURRENT_LIST_DIR}/enospc_shim.c)
target_link_libraries(korvel_enospc_shim PRIVATE ${CMAKE_DL_LIBS})
if(TARGET korvel)
  add_test(NAME services.campaign
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/campaign.sh
      $<TARGET_FILE:korvel> $<TARGET_FILE:korvel32> $<TARGET_FILE:korvel_enospc_shim>)
  set_tests_properties(services.campaign PROPERTIES TIMEOUT 300)
endif()
