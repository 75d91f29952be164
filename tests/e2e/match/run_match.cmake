# Runs one scripted match through the real program and checks the turns it logged.
#   cmake -DVANTOR=<program> -DINPUT=<script> -DWORK=<dir> -DFRAMES=<n> -DTURNS=<green,blue,...>
#         [-DUNLOCK=<unlock string>] [-DEXPECT=<text,text,...>] [-DFORBID=<text,...>] -P run_match.cmake
# The turn lines are "Turn <n>: <green|blue> <name>"; the run must log exactly the expected teams
# in order, numbered from 1, each EXPECT text in a line in the given order (among the turn lines),
# no FORBID text, no "Match over", and no error line.
foreach(v VANTOR INPUT WORK FRAMES TURNS)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_match.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(settings "${WORK}/settings.json")
set(log "${WORK}/match.log")
if(DEFINED UNLOCK)
  file(WRITE "${settings}" "{\"version\": 1, \"values\": {\"Pick.txt\": {\"string\": \"${UNLOCK}\"}}}\n")
endif()

execute_process(
  COMMAND "${VANTOR}" --headless --scene GamePlayScene --size 1280x720 --seed 1 --frames ${FRAMES}
          --input "${INPUT}" --settings "${settings}" --log-file "${log}"
  RESULT_VARIABLE status
  OUTPUT_QUIET ERROR_QUIET
  TIMEOUT 600)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "expected the match to run to frame ${FRAMES}; the program ended with ${status} (log: ${log})")
endif()

set(expect "")
if(DEFINED EXPECT)
  string(REPLACE "," ";" expect "${EXPECT}")
endif()
set(forbid "Match over: ")
if(DEFINED FORBID)
  string(REPLACE "," ";" extra "${FORBID}")
  list(APPEND forbid ${extra})
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../../support/check_log.cmake")
check_log(LOG "${log}" EXPECT ${expect} FORBID ${forbid} TEAMS_OUT got)
string(REPLACE "," ";" want "${TURNS}")
if(NOT got STREQUAL want)
  message(FATAL_ERROR "expected the turns ${want}, got ${got} (log: ${log})")
endif()
message(STATUS "turns as expected: ${got}")
