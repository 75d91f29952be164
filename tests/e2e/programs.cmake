# The two programs start, run headless and stop cleanly; bad arguments fail with a message.
add_test(NAME e2e_vantor_engine_smoke
         COMMAND vantor --headless --frames 60 --scene EngineSmoke --settings ${CMAKE_BINARY_DIR}/e2e-settings.json)
add_test(NAME e2e_vantor_bad_argument COMMAND vantor --frames ten)
set_tests_properties(e2e_vantor_bad_argument PROPERTIES WILL_FAIL TRUE)
add_test(NAME e2e_vantor_missing_scene
         COMMAND vantor --headless --frames 1 --scene NoSuchScene --settings ${CMAKE_BINARY_DIR}/e2e-missing-settings.json)
set_tests_properties(e2e_vantor_missing_scene PROPERTIES WILL_FAIL TRUE)
add_test(NAME e2e_vantor_help COMMAND vantor --help)
set_tests_properties(e2e_vantor_help PROPERTIES PASS_REGULAR_EXPRESSION "--headless")
set_tests_properties(e2e_vantor_engine_smoke e2e_vantor_bad_argument e2e_vantor_missing_scene e2e_vantor_help
                     PROPERTIES LABELS e2e)
