# The programs' command line keeps its word: exit codes and their one-line messages, scripted runs
# that end with their script, scripts that play the same at any window size, and windowed runs that
# repeat exactly with a seed and a script.
#
# This file is also the checker the tests run (cmake -P cli.cmake -DMODE=...):
#   exit:     -DPROGRAM -DARGS=a|b|c -DCODE=n -DMESSAGE=text [-DLONELY=1] [-DWORK]
#   ends:     -DPROGRAM -DSCRIPT -DWORK
#   sizes:    -DPROGRAM -DSCRIPT -DWORK
#   windowed: -DPROGRAM -DSCRIPT -DWORK
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(SET CMP0053 NEW)
  # Runs PROGRAM with the arguments in ${ARGV}; sets run_code, run_out (stdout and stderr).
  function(run_program)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 280)
    set(run_code "${code}" PARENT_SCOPE)
    set(run_out "${out}${err}" PARENT_SCOPE)
  endfunction()
  # The "frame N" of a state file written by --write-state.
  function(state_frame file var)
    file(STRINGS "${file}" first LIMIT_COUNT 1)
    string(REGEX MATCH "frame ([0-9]+)" _ "${first}")
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endfunction()

  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  set(settings --settings "${WORK}/settings.json")

  if(MODE STREQUAL "exit")
    set(program "${PROGRAM}")
    if(LONELY)
      # The program alone in a folder: no asset folder beside it or above it.
      file(MAKE_DIRECTORY "${WORK}/lonely/bin")
      get_filename_component(name "${PROGRAM}" NAME)
      file(COPY_FILE "${PROGRAM}" "${WORK}/lonely/bin/${name}")
      set(program "${WORK}/lonely/bin/${name}")
    endif()
    if(BROKEN)
      file(MAKE_DIRECTORY "${WORK}/assets/scenes")
      file(WRITE "${WORK}/assets/scenes/Broken.json" "{\"objects\": [ {\"name\": ")
    endif()
    string(REPLACE "|" ";" args "${ARGS}")
    string(REPLACE "@WORK@" "${WORK}" args "${args}")
    run_program("${program}" ${args} ${settings})
    if(NOT run_code STREQUAL "${CODE}")
      message(FATAL_ERROR "expected exit code ${CODE} for '${ARGS}', got ${run_code}:\n${run_out}")
    endif()
    string(FIND "${run_out}" "${MESSAGE}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "expected the output of '${ARGS}' to say '${MESSAGE}', got:\n${run_out}")
    endif()
    if(CODE STREQUAL "2" AND EXISTS "${WORK}/missing")
      message(FATAL_ERROR "expected a refused run to create nothing, found ${WORK}/missing")
    endif()
    return()
  endif()

  if(MODE STREQUAL "ends")
    # Without a frame count the run ends after the script's last frame; --keep-running goes on
    # (here up to a frame count beyond the script).
    file(READ "${SCRIPT}" text)
    string(JSON durations LENGTH "${text}" frames)
    run_program("${PROGRAM}" --headless --scene ${SCENE} --input "${SCRIPT}" --write-state "${WORK}/end.txt" ${settings})
    if(NOT run_code STREQUAL "0")
      message(FATAL_ERROR "expected the scripted run to end by itself with 0, got ${run_code}:\n${run_out}")
    endif()
    state_frame("${WORK}/end.txt" ended)
    if(NOT ended EQUAL durations)
      message(FATAL_ERROR "expected the run to end with the script's frame ${durations}, it ended at ${ended}")
    endif()
    math(EXPR longer "${durations} + 30")
    run_program("${PROGRAM}" --headless --scene ${SCENE} --input "${SCRIPT}" --keep-running --frames ${longer}
                --write-state "${WORK}/kept.txt" ${settings})
    state_frame("${WORK}/kept.txt" kept)
    if(NOT run_code STREQUAL "0" OR NOT kept EQUAL longer)
      message(FATAL_ERROR "expected --keep-running to run to frame ${longer} with 0, got frame ${kept}, code ${run_code}")
    endif()
    return()
  endif()

  if(MODE STREQUAL "sizes")
    # The same script at three window sizes leaves the world in the same state.
    foreach(size 800x480 1280x720 2340x1080)
      run_program("${PROGRAM}" --headless --scene ${SCENE} --input "${SCRIPT}" --size ${size}
                  --write-state "${WORK}/${size}.txt" ${settings})
      if(NOT run_code STREQUAL "0")
        message(FATAL_ERROR "expected the run at ${size} to succeed, got ${run_code}:\n${run_out}")
      endif()
    endforeach()
    file(READ "${WORK}/1280x720.txt" reference)
    foreach(piece ${PIECES})
      string(FIND "${reference}" "${piece}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "expected the script to make '${piece}' at 1280x720:\n${reference}")
      endif()
    endforeach()
    foreach(size 800x480 2340x1080)
      file(READ "${WORK}/${size}.txt" other)
      if(NOT other STREQUAL reference)
        message(FATAL_ERROR "expected the scene at ${size} to match 1280x720:\n${other}\n--- 1280x720:\n${reference}")
      endif()
    endforeach()
    return()
  endif()

  if(MODE STREQUAL "keys")
    # A scripted key press at frame 5 of a 60-frame run: the run stops at frame 5 when the key
    # quits in that scene, and runs to frame 60 when it does not.
    if(KEY STREQUAL "CtrlQ")
      set(events "{\"frame\": 4, \"type\": \"keyDown\", \"key\": \"Left Ctrl\"},
                  {\"frame\": 5, \"type\": \"keyDown\", \"key\": \"Q\"}")
    else()
      set(events "{\"frame\": 5, \"type\": \"keyDown\", \"key\": \"${KEY}\"}")
    endif()
    file(WRITE "${WORK}/keys.json" "{\"events\": [${events}]}")
    run_program("${PROGRAM}" --headless --scene ${SCENE} --input "${WORK}/keys.json" --frames 60
                --write-state "${WORK}/state.txt" ${settings})
    state_frame("${WORK}/state.txt" stopped)
    if(NOT run_code STREQUAL "0" OR NOT stopped EQUAL FRAME)
      message(FATAL_ERROR "expected ${KEY} in ${SCENE} to end the run at frame ${FRAME} with 0, got frame ${stopped}, code ${run_code}:\n${run_out}")
    endif()
    return()
  endif()

  if(MODE STREQUAL "windowed")
    # Two windowed runs with the same seed and script draw the same last frame.
    set(wrap)
    if("$ENV{DISPLAY}" STREQUAL "")
      find_program(XVFB xvfb-run)
      if(NOT XVFB)
        message("skipped: no display and no xvfb-run")
        return()
      endif()
      set(wrap "${XVFB}" -a -s "-screen 0 1280x720x24")
    endif()
    foreach(run 1 2)
      run_program(${wrap} "${PROGRAM}" --scene ${SCENE} --seed 5 --input "${SCRIPT}" --size 640x360
                  --frames 160 --screenshot "${WORK}/run${run}.png" --settings "${WORK}/settings${run}.json")
      if(NOT run_code STREQUAL "0" OR NOT EXISTS "${WORK}/run${run}.png")
        message(FATAL_ERROR "expected windowed run ${run} to write its screenshot, got ${run_code}:\n${run_out}")
      endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/run1.png" "${WORK}/run2.png" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "expected two windowed runs with --seed 5 and one script to give identical screenshots")
    endif()
    return()
  endif()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()

# Exit codes: name, program, arguments (| between), code, what the one line says.
set(cli_exit_cases
    "ok|vantor|--headless|--frames|3|--scene|EngineSmoke|0|"
    "help|vantor|--help|0|Exit codes"
    "bad_value|vantor|--frames|ten|2|--frames needs"
    "unknown_option|vantor|--bogus|2|unknown option '--bogus'"
    "unknown_scene|vantor|--headless|--frames|1|--scene|Nope|2|there is no scene 'Nope'"
    "screenshot_folder|vantor|--frames|5|--screenshot|@WORK@/missing/x.png|2|cannot write the screenshot"
    "screenshot_headless|vantor|--headless|--frames|5|--screenshot|@WORK@/x.png|2|--screenshot needs a window"
    "screenshot_no_frame|vantor|--frames|0|--screenshot|@WORK@/x.png|2|at least one frame"
    "assets_missing|vantor|--headless|--frames|1|--assets|@WORK@/missing|2|--assets folder"
    "record_folder|vantor|--headless|--frames|1|--record|@WORK@/missing/r.json|2|cannot write the recording"
    "state_folder|vantor|--headless|--frames|1|--write-state|@WORK@/missing/s.txt|2|cannot write the state file"
    "stats_folder|vantor|--headless|--frames|1|--stats|@WORK@/missing/s.csv|2|cannot write the stats file"
    "input_missing|vantor|--headless|--input|@WORK@/missing.json|2|cannot read the input script"
    "keep_running_alone|vantor|--keep-running|2|--keep-running needs --input"
    "demos_game_scene|quarn-demos|--headless|--frames|1|--scene|DigitSmoke|2|is not a demo scene"
    "demos_autoplay|quarn-demos|--autoplay|2|not available"
    "broken_scene|vantor|--headless|--frames|1|--assets|@WORK@/assets|--scene|Broken|1|cannot load the scene 'Broken'"
    "no_assets|vantor|--headless|--frames|1|1|lonely/assets")
foreach(case ${cli_exit_cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 program)
  list(LENGTH fields n)
  math(EXPR last "${n} - 1")
  math(EXPR codeAt "${n} - 2")
  list(GET fields ${last} message)
  list(GET fields ${codeAt} code)
  math(EXPR argCount "${codeAt} - 2")
  list(SUBLIST fields 2 ${argCount} args)
  string(REPLACE ";" "|" args "${args}")
  set(extra)
  if(name STREQUAL "no_assets")
    list(APPEND extra -DLONELY=1)
  elseif(name STREQUAL "broken_scene")
    list(APPEND extra -DBROKEN=1)
  endif()
  add_test(NAME e2e_cli_exit_${name}
           COMMAND ${CMAKE_COMMAND} -DMODE=exit -DPROGRAM=$<TARGET_FILE:${program}> "-DARGS=${args}" -DCODE=${code}
                   "-DMESSAGE=${message}" -DWORK=${CMAKE_BINARY_DIR}/e2e-cli-exit-${name} ${extra}
                   -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(e2e_cli_exit_${name} PROPERTIES LABELS e2e TIMEOUT 120)
endforeach()

# Quit keys: program, scene, key, the frame the run ends at.
foreach(case "quarn-demos|DemoClickToStamp|Escape|5" "vantor|EngineSmoke|Escape|5" "vantor|HomeScene|Escape|60"
             "vantor|HomeScene|CtrlQ|5" "quarn-demos|DemoWater|CtrlQ|5")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 program)
  list(GET fields 1 scene)
  list(GET fields 2 key)
  list(GET fields 3 frame)
  add_test(NAME e2e_cli_key_${key}_${scene}
           COMMAND ${CMAKE_COMMAND} -DMODE=keys -DPROGRAM=$<TARGET_FILE:${program}> -DSCENE=${scene} -DKEY=${key}
                   -DFRAME=${frame} -DWORK=${CMAKE_BINARY_DIR}/e2e-cli-key-${key}-${scene} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(e2e_cli_key_${key}_${scene} PROPERTIES LABELS e2e TIMEOUT 120)
endforeach()

set(cli_demo_scripts ${CMAKE_CURRENT_SOURCE_DIR}/e2e/demos)
add_test(NAME e2e_cli_script_ends_the_run
         COMMAND ${CMAKE_COMMAND} -DMODE=ends -DPROGRAM=$<TARGET_FILE:quarn-demos> -DSCENE=DemoClickToStamp
                 -DSCRIPT=${cli_demo_scripts}/DemoClickToStamp.input.json -DWORK=${CMAKE_BINARY_DIR}/e2e-cli-ends
                 -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME e2e_cli_script_plays_the_same_at_any_size
         COMMAND ${CMAKE_COMMAND} -DMODE=sizes -DPROGRAM=$<TARGET_FILE:quarn-demos> -DSCENE=DemoDragToSlice
                 -DSCRIPT=${cli_demo_scripts}/DemoDragToSlice.input.json "-DPIECES=Tower(Clone);Crate(Clone)"
                 -DWORK=${CMAKE_BINARY_DIR}/e2e-cli-sizes -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME e2e_cli_windowed_seeded_runs_repeat
         COMMAND ${CMAKE_COMMAND} -DMODE=windowed -DPROGRAM=$<TARGET_FILE:quarn-demos> -DSCENE=DemoDragToSlice
                 -DSCRIPT=${cli_demo_scripts}/DemoDragToSlice.input.json -DWORK=${CMAKE_BINARY_DIR}/e2e-cli-windowed
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(e2e_cli_script_ends_the_run e2e_cli_script_plays_the_same_at_any_size
                     e2e_cli_windowed_seeded_runs_repeat PROPERTIES LABELS e2e TIMEOUT 600)
set_tests_properties(e2e_cli_windowed_seeded_runs_repeat PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: no display")
