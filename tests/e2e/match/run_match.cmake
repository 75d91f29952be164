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

file(STRINGS "${log}" lines)
set(got "")
set(number 0)
set(expect "")
if(DEFINED EXPECT)
  string(REPLACE "," ";" expect "${EXPECT}")
endif()
set(forbid "Match over: ")
if(DEFINED FORBID)
  string(REPLACE "," ";" extra "${FORBID}")
  list(APPEND forbid ${extra})
endif()
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[error\\] (.*)")
    message(FATAL_ERROR "expected no error in the match log, got: ${CMAKE_MATCH_1}")
  endif()
  foreach(text IN LISTS forbid)
    string(FIND "${line}" "${text}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "expected no line with '${text}', got: ${line}")
    endif()
  endforeach()
  # The expected texts are met one after another, each in a line after the previous one.
  list(LENGTH expect left)
  if(left GREATER 0)
    list(GET expect 0 next)
    string(FIND "${line}" "${next}" at)
    if(NOT at EQUAL -1)
      list(REMOVE_AT expect 0)
      message(STATUS "${line}")
    endif()
  endif()
  if(line MATCHES "Turn ([0-9]+): (green|blue) (.+)$")
    math(EXPR number "${number} + 1")
    if(NOT CMAKE_MATCH_1 EQUAL number)
      message(FATAL_ERROR "expected turn ${number} next, got: ${line}")
    endif()
    list(APPEND got "${CMAKE_MATCH_2}")
    message(STATUS "${line}")
  endif()
endforeach()

if(expect)
  list(GET expect 0 missing)
  message(FATAL_ERROR "expected a line with '${missing}' (in order), found none (log: ${log})")
endif()
string(REPLACE "," ";" want "${TURNS}")
if(NOT got STREQUAL want)
  message(FATAL_ERROR "expected the turns ${want}, got ${got} (log: ${log})")
endif()
message(STATUS "turns as expected: ${got}")
