# A new player's sessions through the real program, from the home scene with fresh settings, with
# no pointer at all: the menus by keys (or controller), two players with one character each, green
# takes slot 0, aims and fires, blue walks off the field, green wins, and a key on the game-over panel leads home. Scripts are written by
# e2e/play/make_scripts.py; run_play.cmake checks the log.
foreach(run keyboard controller)
  add_test(NAME e2e_play_${run}
           COMMAND ${CMAKE_COMMAND}
                   -DVANTOR=$<TARGET_FILE:vantor>
                   -DNAME=${run}
                   -DWORK=${CMAKE_BINARY_DIR}/e2e-play-${run}
                   "-DEXPECT=Scene loaded: HomeScene|Scene loaded: ChoosePlay|Scene loaded: ChooseMapAndPlayerScene|Start match: map 0 Cream, 1 per team, two players|Turn 1: green|Slot 0 in hand: green|Turn 2: blue|Match over: green won after 2 turns|Scene loaded: HomeScene"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/play/run_play.cmake)
  set_tests_properties(e2e_play_${run} PROPERTIES LABELS e2e TIMEOUT 600)
endforeach()
