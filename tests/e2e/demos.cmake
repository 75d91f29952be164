# Each demo scene of quarn-demos runs headless with its scripted input (tests/e2e/demos/<Scene>.input.json)
# from start to end without an error or warning in the log. What the scripts achieve in each scene
# is checked by the scripted-run tests in tests/e2e/demos/.
set(QUARN_DEMO_RUNS
    DemoClickToStamp:240 DemoDragToSlice:300 DemoDragToShoot:420 DemoFracture:420 DemoFixtures:360 DemoDensity:200
    DemoCar:420 DemoSpaceship:480 DemoWater:480 DemoStress:300)
foreach(run ${QUARN_DEMO_RUNS})
  string(REPLACE ":" ";" parts ${run})
  list(GET parts 0 scene)
  list(GET parts 1 frames)
  add_test(NAME e2e_quarn_demos_${scene}
           COMMAND quarn-demos --headless --scene ${scene} --frames ${frames}
                   --input ${CMAKE_CURRENT_SOURCE_DIR}/e2e/demos/${scene}.input.json --seed 1
                   --settings ${CMAKE_BINARY_DIR}/e2e-${scene}-settings.json)
  set_tests_properties(e2e_quarn_demos_${scene} PROPERTIES LABELS e2e
                       FAIL_REGULAR_EXPRESSION "\\[error\\]|\\[warning\\]")
endforeach()

# The game's scenes are refused by the demo program before the run (exit code 2, one clear line),
# while a demo scene given by name still runs.
foreach(refused DigitSmoke:NumberText AudioSmoke:VantorSoundController GamePlayScene:VantorGameController)
  string(REPLACE ":" ";" parts ${refused})
  list(GET parts 0 scene)
  list(GET parts 1 lacks)
  add_test(NAME e2e_quarn_demos_refuses_${scene}
           COMMAND ${CMAKE_COMMAND} -DDEMOS=$<TARGET_FILE:quarn-demos> -DSCENE=${scene} -DLACKS=${lacks}
                   -DWORK=${CMAKE_BINARY_DIR}/e2e-demos-refused
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/demos/run_refused_scene.cmake)
  set_tests_properties(e2e_quarn_demos_refuses_${scene} PROPERTIES LABELS e2e)
endforeach()
add_test(NAME e2e_quarn_demos_runs_a_named_demo_scene
         COMMAND quarn-demos --headless --scene DemoDragToSlice --frames 30
                 --settings ${CMAKE_BINARY_DIR}/e2e-demos-named-settings.json)
set_tests_properties(e2e_quarn_demos_runs_a_named_demo_scene PROPERTIES LABELS e2e
                     FAIL_REGULAR_EXPRESSION "\\[error\\]|\\[warning\\]")
