# The computer opponent through the real program: a headless match where the computer plays every
# turn, fires on every blue turn, cuts holes in the terrain and reaches game over within a bounded
# number of turns; the autoplay options' validation; the frame limit of an unfinished run.
#
# This file is also the checker those tests run (cmake -P ai.cmake): it runs one autoplay match
# and checks its output.
#   -DPROGRAM=vantor -DSETTINGS=file -DSEED=n -DLEVEL=l -DPLAYERS=p -DFRAMES=n -DMAX_TURNS=n
#   -DCHECK=match (turn-by-turn checks), soak (the match ends, exit code 0, no error line) or
#   series with -DMATCHES=n (n matches in a row, seeds SEED, SEED + 1, ...)
#   -DCHECK=refused -DARGS="a|b|c" -DEXPECT_CODE=n -DEXPECT=text (a run that must stop with a message)
if(CMAKE_SCRIPT_MODE_FILE)
  if(CHECK STREQUAL "refused")
    string(REPLACE "|" ";" args "${ARGS}")
    execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL EXPECT_CODE)
      message(FATAL_ERROR "expected exit code ${EXPECT_CODE} for '${ARGS}', got ${rc}\n${out}\n${err}")
    endif()
    string(FIND "${out}${err}" "${EXPECT}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "expected '${EXPECT}' in the output of '${ARGS}', got:\n${out}\n${err}")
    endif()
    return()
  endif()

  if(NOT MATCHES)
    set(MATCHES 1)
  endif()
  file(REMOVE "${SETTINGS}")
  execute_process(COMMAND ${PROGRAM} --autoplay --headless --matches ${MATCHES} --seed ${SEED} --level ${LEVEL}
                          --players ${PLAYERS} --frames ${FRAMES} --settings ${SETTINGS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCH "autoplay match 1: seed ${SEED} winner (green|blue) turns ([0-9]+) seconds" line "${out}")
  if(NOT rc EQUAL 0 OR NOT line)
    string(REGEX MATCHALL "\\[(error|warning)\\][^\n]*" problems "${err}")
    message(FATAL_ERROR "expected a finished match and exit code 0, got ${rc}\n${out}\n${problems}")
  endif()
  set(turns ${CMAKE_MATCH_2})
  if(turns GREATER MAX_TURNS)
    message(FATAL_ERROR "expected game over within ${MAX_TURNS} turns, took ${turns}")
  endif()
  string(REGEX MATCH "\\[error\\][^\n]*" error "${err}")
  if(error)
    message(FATAL_ERROR "expected no error line, got: ${error}")
  endif()
  if(CHECK STREQUAL "series")
    # Match k plays seed SEED + k - 1 and starts by itself after the previous game over.
    foreach(k RANGE 2 ${MATCHES})
      math(EXPR seed "${SEED} + ${k} - 1")
      string(REGEX MATCH "autoplay match ${k}: seed ${seed} winner (green|blue) turns" next "${out}")
      if(NOT next)
        message(FATAL_ERROR "expected match ${k} with seed ${seed} after match ${k} - 1, got:\n${out}")
      endif()
    endforeach()
    string(REGEX MATCHALL "Match over: " overs "${err}")
    list(LENGTH overs overCount)
    if(NOT overCount EQUAL MATCHES)
      message(FATAL_ERROR "expected ${MATCHES} games over, got ${overCount}")
    endif()
  endif()
  if(NOT CHECK STREQUAL "match")
    message(STATUS "${line}")
    return()
  endif()

  string(REGEX MATCH "Match over: (green|blue) won after ${turns} turns" over "${err}")
  if(NOT over)
    message(FATAL_ERROR "expected the match controller's game-over line after ${turns} turns")
  endif()
  string(REGEX MATCHALL "autoplay turn [0-9]+: blue acted [a-z]+" blue "${out}")
  list(LENGTH blue blueTurns)
  if(blueTurns LESS 1)
    message(FATAL_ERROR "expected at least one blue turn, got:\n${out}")
  endif()
  foreach(t ${blue})
    if(NOT t MATCHES "acted yes$")
      message(FATAL_ERROR "expected the computer to fire on every blue turn: ${t}")
    endif()
  endforeach()
  string(REGEX MATCHALL "Lực tính được là" shots "${err}")
  list(LENGTH shots shotCount)
  if(shotCount LESS blueTurns)
    message(FATAL_ERROR "expected a computed shot for each of ${blueTurns} blue turns, got ${shotCount}")
  endif()
  string(REGEX MATCH "autoplay match 1: map [0-9]+ level ${LEVEL} players ${PLAYERS} terrain ([0-9]+)" start "${out}")
  if(NOT start)
    message(FATAL_ERROR "expected the opening line with level ${LEVEL}, ${PLAYERS} per team and the terrain size")
  endif()
  set(before ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "acted [a-z]+ terrain [0-9]+" ends "${out}")
  list(GET ends -1 last)
  string(REGEX REPLACE ".* terrain " "" after "${last}")
  if(NOT after LESS before)
    message(FATAL_ERROR "expected the shots to cut the terrain: ${before} solid pixels before, ${after} after")
  endif()
  message(STATUS "${line}; ${blueTurns} blue turns, ${shotCount} computed shots, terrain ${before} -> ${after}")
  return()
endif()

add_test(NAME e2e_ai_single_player_match
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor> -DCHECK=match -DSEED=5 -DLEVEL=2 -DPLAYERS=2
                 -DFRAMES=120000 -DMAX_TURNS=120 -DSETTINGS=${CMAKE_BINARY_DIR}/e2e-ai-match-settings.json
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(e2e_ai_single_player_match PROPERTIES LABELS e2e TIMEOUT 300)

add_test(NAME e2e_ai_matches_in_a_row
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor> -DCHECK=series -DSEED=21 -DLEVEL=3 -DPLAYERS=1
                 -DMATCHES=3 -DFRAMES=200000 -DMAX_TURNS=200 -DSETTINGS=${CMAKE_BINARY_DIR}/e2e-ai-series-settings.json
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(e2e_ai_matches_in_a_row PROPERTIES LABELS e2e TIMEOUT 300)

# Each refused run: name~exit code~expected text~arguments separated by "|".
set(AI_REFUSED_RUNS
    "level_out_of_range~2~--level needs 1, 2 or 3~--autoplay|--level|4"
    "players_out_of_range~2~--players needs a whole number from 1 to 5~--autoplay|--players|0"
    "players_not_a_number~2~not 'six'~--autoplay|--players|six"
    "matches_zero~2~--matches needs a whole number of 1 or more~--autoplay|--matches|0"
    "level_without_autoplay~2~--level needs --autoplay~--headless|--level|2"
    "autoplay_with_scene~2~exclude each other~--autoplay|--scene|HomeScene"
    "frame_limit_before_the_matches~1~stopped by the frame limit after 0 of 3 matches~--autoplay|--headless|--matches|3|--frames|120|--settings|${CMAKE_BINARY_DIR}/e2e-ai-limit-settings.json")
foreach(run ${AI_REFUSED_RUNS})
  string(REPLACE "~" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 code)
  list(GET parts 2 text)
  list(GET parts 3 args)
  add_test(NAME e2e_ai_${name}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor> -DCHECK=refused -DEXPECT_CODE=${code}
                   "-DEXPECT=${text}" "-DARGS=${args}" -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(e2e_ai_${name} PROPERTIES LABELS e2e)
endforeach()
