# Scripted two-player matches through the real program; run_match.cmake checks the logged turns
# "Turn <n>: green|blue <name>" and the other lines named.
#
# Countdown and impact: a tap in the opening second is ignored; the green turn starts with a tap,
# walks and jumps and is ended by the countdown (blue's tap at 35 s finds its dialog); blue fires
# slot 0 and the impact ends its turn (green's tap at 54 s finds its dialog, 13 s before the blue
# countdown could have run out).
add_test(NAME e2e_match_countdown_and_impact
         COMMAND ${CMAKE_COMMAND}
                 -DVANTOR=$<TARGET_FILE:vantor>
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/e2e/match/CountdownAndImpact.input.json
                 -DWORK=${CMAKE_BINARY_DIR}/e2e-match-countdown-and-impact
                 -DFRAMES=3300
                 -DTURNS=green,blue,green
                 "-DEXPECT=Turn 2: blue,Slot 0 in hand: blue,Turn 3: green"
                 "-DFORBID=Shot grace"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/match/run_match.cmake)
# The end-turn button: green takes the Health skill (slot 10, opened by the settings file), which
# acts without ending the turn, then presses the end-turn button; blue's tap 8 s in starts turn 2.
add_test(NAME e2e_match_end_turn_button
         COMMAND ${CMAKE_COMMAND}
                 -DVANTOR=$<TARGET_FILE:vantor>
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/e2e/match/EndTurnButton.input.json
                 -DWORK=${CMAKE_BINARY_DIR}/e2e-match-end-turn-button
                 -DFRAMES=540
                 -DTURNS=green,blue
                 -DUNLOCK=1*1*1*1*1*1*1*1*1*1*1*1
                 "-DEXPECT=Turn 1: green,Slot 10 in hand: green,Turn 2: blue"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/match/run_match.cmake)
set_tests_properties(e2e_match_countdown_and_impact e2e_match_end_turn_button PROPERTIES LABELS e2e TIMEOUT 900)
