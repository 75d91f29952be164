# The match interface through the real program (two-player match scene): a tap starts the green
# turn; Esc pauses for 20 s, during which the slot key "2" is ignored; Esc resumes. The tap at 45 s
# would start the blue turn had the pause not held the countdown (the green turn would have ended
# at about 32 s); instead the green turn still runs and the key "1" puts slot 0 in hand.
add_test(NAME e2e_hud_pause_and_keys
         COMMAND ${CMAKE_COMMAND}
                 -DVANTOR=$<TARGET_FILE:vantor>
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/e2e/hud/PauseAndKeys.input.json
                 -DWORK=${CMAKE_BINARY_DIR}/e2e-hud-pause-and-keys
                 -DFRAMES=2880
                 "-DEXPECT=Turn 1: green ,Slot 0 in hand: green "
                 "-DFORBID=Turn 2: ,Slot 1 in hand,Match over"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/hud/run_hud.cmake)
set_tests_properties(e2e_hud_pause_and_keys PROPERTIES LABELS e2e TIMEOUT 900)
