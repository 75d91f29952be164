# Scripted taps and keys on the real menu buttons, from "HomeScene" through every menu scene into
# "GamePlayScene", in single-player mode (with every back button on the way), in two-player mode
# (partly by keyboard: focus, Enter, Escape), and with a stored gold total that opens a map.
# Each run is checked from its log by tests/e2e/menus/run_menus.cmake.
foreach(run single two_players gold)
  set(extra)
  if(run STREQUAL "gold")
    set(extra -DGOLD=12)
  endif()
  add_test(NAME e2e_menus_${run}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor> -DNAME=${run}
                   -DDIR=${CMAKE_CURRENT_SOURCE_DIR}/e2e/menus -DWORK=${CMAKE_BINARY_DIR} ${extra}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/menus/run_menus.cmake)
  set_tests_properties(e2e_menus_${run} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()
