# Seeded computer-vs-computer matches, headless, at all three levels with small teams, one ctest
# entry per match so that they run in parallel: every match ends, exits with code 0 and logs no
# error (the program checks turn length and finite positions every frame). scripts/soak runs many more.
foreach(i RANGE 1 20)
  math(EXPR level "${i} % 3 + 1")
  math(EXPR players "${i} % 2 + 1")
  add_test(NAME soak_match_${i}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor> -DCHECK=soak -DSEED=${i} -DLEVEL=${level}
                   -DPLAYERS=${players} -DFRAMES=300000 -DMAX_TURNS=400
                   -DSETTINGS=${CMAKE_BINARY_DIR}/soak-${i}-settings.json -P ${CMAKE_CURRENT_LIST_DIR}/ai.cmake)
  set_tests_properties(soak_match_${i} PROPERTIES LABELS soak TIMEOUT 600)
endforeach()
