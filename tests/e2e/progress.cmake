# Progress through the real program: a player with 2 gold (one short of the first threshold, 3,
# where map 1 "Cookie" and weapon slot 3 open) taps from "HomeScene" through the weapon scene and the
# map scene (Cookie refused as locked) into a single-player match of one character per team. The
# match is played by the computer for both teams (--autopilot: a scripted human win would follow
# the exact trajectories of today's physics and terrain and break with any change to them); the
# credit is the real game-over one. A tap leaves the game-over panel.
#   - A lost match credits nothing: the stored gold stays 2 and no unlock string is written.
#   - A won match shows the panel's credit line "Gold hien tai la 3" and stores "3" and the
#     unlock string with slot 3 open.
#   - A second run on the won match's settings file shows the weapon scene with one weapon open,
#     the map scene with two maps open, starts a match on Cookie and puts slot 3 in green's hand.
# Seeds are tried in order until both a loss and a win are seen, so that a change to the physics
# or the maps moves the outcome of a seed without making the test pass or fail by luck; every run
# is repeatable (fixed seed, fixed frame time).
#
# A climb from 0 gold would take three won one-character matches (one medal each) or a flawless
# three-character win; the threshold rule is the same at every total, so the test starts just under
# the first one.
#
# This file is also the checker the test runs (cmake -P progress.cmake):
#   -DPROGRAM=vantor -DWORK=dir
if(CMAKE_SCRIPT_MODE_FILE)
  include("${CMAKE_CURRENT_LIST_DIR}/../support/check_log.cmake")
  set(MAX_SEEDS 12)
  set(FRAMES 40000)

  # Window coordinates of the menu buttons at 1280x720 (see tests/e2e/menus/make_scripts.py).
  set(tap_Play 640 360)
  set(tap_Single 640 256)
  set(tap_Weapons 640 520)
  set(tap_Back 76 72)
  set(tap_Level1 340 350)
  set(tap_NextMap 766 356)
  set(tap_PreviousMap 134 356)
  set(tap_FewerPlayers 894 348)
  set(tap_Start 980 510)
  # Top middle of the match: no button, and the computer's turns ignore taps; leaves the game-over panel.
  set(tap_Panel 640 150)

  # write_script(<file> <last frame var> <step>...): taps 12 frames apart from frame 10; a step
  # "key:<name>@<frames later>" presses a key, "tap:<name>@<frames later>" taps after a pause,
  # "taps:<name>@<every>" taps every <every> frames until FRAMES.
  function(write_script file out)
    set(events "")
    set(frame 10)
    foreach(step IN LISTS ARGN)
      set(kind tap)
      set(name "${step}")
      set(after 12)
      if(step MATCHES "^(key|tap|taps):([^@]+)@([0-9]+)$")
        set(kind ${CMAKE_MATCH_1})
        set(name ${CMAKE_MATCH_2})
        set(after ${CMAKE_MATCH_3})
      endif()
      if(kind STREQUAL "key")
        math(EXPR frame "${frame} + ${after} - 12")
        math(EXPR up "${frame} + 2")
        string(APPEND events "{\"frame\": ${frame}, \"type\": \"keyDown\", \"key\": \"${name}\"},\n"
                             "{\"frame\": ${up}, \"type\": \"keyUp\", \"key\": \"${name}\"},\n")
        math(EXPR frame "${frame} + 12")
        continue()
      endif()
      list(GET tap_${name} 0 x)
      list(GET tap_${name} 1 y)
      set(times ${frame})
      if(kind STREQUAL "tap")
        math(EXPR frame "${frame} + ${after} - 12")
        set(times ${frame})
      elseif(kind STREQUAL "taps")
        math(EXPR last "${FRAMES} - 10")
        set(times "")
        foreach(f RANGE ${frame} ${last} ${after})
          list(APPEND times ${f})
        endforeach()
      endif()
      foreach(f IN LISTS times)
        math(EXPR up "${f} + 2")
        string(APPEND events "{\"frame\": ${f}, \"type\": \"pointerMove\", \"x\": ${x}, \"y\": ${y}},\n"
                             "{\"frame\": ${f}, \"type\": \"pointerDown\", \"x\": ${x}, \"y\": ${y}},\n"
                             "{\"frame\": ${up}, \"type\": \"pointerUp\", \"x\": ${x}, \"y\": ${y}},\n")
      endforeach()
      math(EXPR frame "${frame} + 12")
    endforeach()
    string(REGEX REPLACE ",\n$" "\n" events "${events}")
    file(WRITE "${file}" "{\"seed\": 1, \"screen\": [1280, 720], \"events\": [\n${events}]}\n")
    set(${out} ${frame} PARENT_SCOPE)
  endfunction()

  # stored_value(<settings file> <key> <out>): the string stored under key, or "(none)".
  function(stored_value file key out)
    set(value "(none)")
    if(EXISTS "${file}")
      file(READ "${file}" json)
      string(JSON value ERROR_VARIABLE missing GET "${json}" values "${key}" string)
      if(missing)
        set(value "(none)")
      endif()
    endif()
    set(${out} "${value}" PARENT_SCOPE)
  endfunction()

  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  write_script("${WORK}/first.input.json" unused
               Play Weapons Back Single Level1 NextMap Start PreviousMap FewerPlayers FewerPlayers Start
               "taps:Panel@120")

  set(lost "")
  set(won "")
  foreach(seed RANGE 1 ${MAX_SEEDS})
    set(dir "${WORK}/seed${seed}")
    file(MAKE_DIRECTORY "${dir}")
    set(settings "${dir}/settings.json")
    file(WRITE "${settings}" "{\"version\": 1, \"values\": {\"Gold.txt\": {\"string\": \"2\"}}}\n")
    execute_process(
      COMMAND "${PROGRAM}" --headless --size 1280x720 --seed ${seed} --frames ${FRAMES} --autopilot --matches 1
              --input "${WORK}/first.input.json" --settings "${settings}" --log-file "${dir}/run.log"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET TIMEOUT 600)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "seed ${seed}: expected the run to end after the game-over panel was left; the "
                          "program ended with ${rc} (log: ${dir}/run.log)\n${out}")
    endif()
    # The menus before the match: nothing open beyond the start, Cookie refused.
    set(before
        "Scene loaded: HomeScene" "Scene loaded: ChoosePlay" "Weapon scene: 0 of 9 weapons open"
        "Scene loaded: LevelScene" "Gold hien tai la 2" "Maps open: 1 of 6"
        "Map Cookie is locked" "Start match: map 0 Cream, 1 per team, single player"
        "Turn 1: green")
    string(REGEX MATCH "autoplay match 1: seed ${seed} winner (green|blue) turns" line "${out}")
    if(NOT line)
      message(FATAL_ERROR "seed ${seed}: expected the autopilot's line for the finished match, got:\n${out}")
    endif()
    set(winner ${CMAKE_MATCH_1})
    stored_value("${settings}" "Gold.txt" gold)
    stored_value("${settings}" "Pick.txt" pick)
    if(winner STREQUAL "blue")
      check_log(LOG "${dir}/run.log" EXPECT ${before} "Match over: blue won" "Scene loaded: HomeScene"
                FORBID "Gold hien tai la 3")
      if(NOT gold STREQUAL "2" OR NOT pick STREQUAL "(none)")
        message(FATAL_ERROR "seed ${seed}: expected a lost match to leave gold \"2\" and no unlock string, "
                            "got gold \"${gold}\" and unlock \"${pick}\"")
      endif()
      message(STATUS "seed ${seed}: blue won; nothing credited")
      if(NOT lost)
        set(lost ${seed})
      endif()
    else()
      check_log(LOG "${dir}/run.log" EXPECT ${before} "Match over: green won" "Gold hien tai la 3"
                "Scene loaded: HomeScene")
      if(NOT gold STREQUAL "3" OR NOT pick STREQUAL "1*1*1*1*0*0*0*0*0*0*0*0")
        message(FATAL_ERROR "seed ${seed}: expected a won match with one survivor to store gold \"3\" and "
                            "slot 3 open, got gold \"${gold}\" and unlock \"${pick}\"")
      endif()
      message(STATUS "seed ${seed}: green won; 1 gold credited, slot 3 unlocked")
      if(NOT won)
        set(won ${seed})
      endif()
    endif()
    if(lost AND won)
      break()
    endif()
  endforeach()
  if(NOT lost OR NOT won)
    message(FATAL_ERROR "expected both a lost and a won match within seeds 1-${MAX_SEEDS} "
                        "(lost: '${lost}', won: '${won}')")
  endif()

  # The second run, on the won match's stored settings: what was locked is open. Green's turn
  # starts with a tap and key 4 takes slot 3.
  set(settings "${WORK}/seed${won}/settings.json")
  write_script("${WORK}/second.input.json" last
               Play Weapons Back Single Level1 NextMap Start "tap:Panel@150" "key:4@40" "tap:Panel@60")
  math(EXPR frames "${last} + 30")
  set(log "${WORK}/second.log")
  execute_process(
    COMMAND "${PROGRAM}" --headless --size 1280x720 --seed 1 --frames ${frames} --input "${WORK}/second.input.json"
            --settings "${settings}" --log-file "${log}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 600)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "second run: expected it to reach frame ${frames}; the program ended with ${rc} (log: ${log})")
  endif()
  check_log(LOG "${log}"
            EXPECT "Scene loaded: HomeScene" "Weapon scene: 1 of 9 weapons open" "Gold hien tai la 3" "Maps open: 2 of 6"
                   "Start match: map 1 Cookie, 3 per team, single player" "Turn 1: green" "Slot 3 in hand: green"
            FORBID "is locked")
  message(STATUS "lost with seed ${lost}, won with seed ${won}; the second run opened Cookie and slot 3")
  return()
endif()

add_test(NAME e2e_progress_gold_opens_a_map_and_a_slot
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor> -DWORK=${CMAKE_BINARY_DIR}/e2e-progress
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(e2e_progress_gold_opens_a_map_and_a_slot PROPERTIES LABELS e2e TIMEOUT 900)
