# A map from the player's own picture through the real program: a data folder holds a terrain
# picture made by the map generator (renamed), an opaque picture and a text file; the map-and-players
# scene lists the one usable picture after the built-in maps, a tap pages left onto it, Start plays
# it, and a match runs on it: green's turn from a tap, blue's by the computer, which takes a weapon.
#
# This file is also the checker the test runs (cmake -P usermaps.cmake):
#   -DPROGRAM=vantor -DWORK=dir -DTERRAIN=terrain.png -DOPAQUE=opaque.png
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/maps")
  file(COPY_FILE "${TERRAIN}" "${WORK}/maps/Island.png")
  file(COPY_FILE "${OPAQUE}" "${WORK}/maps/Postcard.png")
  file(WRITE "${WORK}/maps/notes.txt" "maps to try\n")
  # Window coordinates at 1280x720: the previous-map button, then Start, then a tap for green.
  file(WRITE "${WORK}/input.json" "{\"seed\": 1, \"screen\": [1280, 720], \"events\": [
 {\"frame\": 10, \"type\": \"pointerMove\", \"x\": 134, \"y\": 356},
 {\"frame\": 10, \"type\": \"pointerDown\", \"x\": 134, \"y\": 356},
 {\"frame\": 12, \"type\": \"pointerUp\", \"x\": 134, \"y\": 356},
 {\"frame\": 22, \"type\": \"pointerMove\", \"x\": 980, \"y\": 510},
 {\"frame\": 22, \"type\": \"pointerDown\", \"x\": 980, \"y\": 510},
 {\"frame\": 24, \"type\": \"pointerUp\", \"x\": 980, \"y\": 510},
 {\"frame\": 160, \"type\": \"pointerMove\", \"x\": 640, \"y\": 360},
 {\"frame\": 160, \"type\": \"pointerDown\", \"x\": 640, \"y\": 360},
 {\"frame\": 162, \"type\": \"pointerUp\", \"x\": 640, \"y\": 360}
]}
")
  set(log "${WORK}/run.log")
  execute_process(
    COMMAND "${PROGRAM}" --headless --scene ChooseMapAndPlayerScene --size 1280x720 --seed 1 --frames 2700
            --input "${WORK}/input.json" --settings "${WORK}/settings.json" --log-file "${log}"
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 600)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expected the run to reach its last frame; the program ended with ${rc} (log: ${log})")
  endif()
  # Met in this order.
  set(expect
      "notes.txt' refused: not a PNG"
      "Postcard.png' refused: no transparent pixel"
      "User maps: 1 found in '${WORK}/maps'"
      "Start match: map 6 Island"
      "User map 'Island' built from ${WORK}/maps/Island.png"
      "Turn 1: green"
      "Turn 2: blue"
      "in hand: blue")
  # Ground the spawn rays cannot find, or a terrain component the template lacks, would show here;
  # a terrain left unpinned falls with both teams and ends the match.
  set(forbid "Spawn: no candidate on ground" "unknown component" "Match over: " "playing map 0")
  include("${CMAKE_CURRENT_LIST_DIR}/../support/check_log.cmake")
  check_log(LOG "${log}" EXPECT ${expect} FORBID ${forbid})
  return()
endif()

add_test(NAME e2e_usermaps_menu_and_match
         COMMAND ${CMAKE_COMMAND}
                 -DPROGRAM=$<TARGET_FILE:vantor>
                 -DWORK=${CMAKE_BINARY_DIR}/e2e-usermaps
                 -DTERRAIN=${CMAKE_BINARY_DIR}/generated/maps/Cookie.png
                 -DOPAQUE=${CMAKE_BINARY_DIR}/generated/maps/Cookie_preview.png
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(e2e_usermaps_menu_and_match PROPERTIES LABELS e2e TIMEOUT 900)
