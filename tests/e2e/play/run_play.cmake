# Plays one scripted session through the real program from the home scene with a fresh settings
# file and checks its log.
#   cmake -DVANTOR=<program> -DNAME=<script name in this folder> -DWORK=<dir> -DEXPECT=<text|text|...> -P run_play.cmake
# The run must end normally at the frame count in <NAME>.frames, log no error, number its turn lines
# "Turn <n>: ..." from 1 without a gap, and log each EXPECT text in a line, in the given order.
foreach(v VANTOR NAME WORK EXPECT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_play.cmake needs -D${v}=...")
  endif()
endforeach()

get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
file(READ "${here}/${NAME}.frames" frames)
string(STRIP "${frames}" frames)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(log "${WORK}/play.log")

execute_process(
  COMMAND "${VANTOR}" --headless --size 1280x720 --frames ${frames} --input "${here}/${NAME}.input.json"
          --settings "${WORK}/settings.json" --log-file "${log}"
  RESULT_VARIABLE status
  OUTPUT_QUIET ERROR_QUIET
  TIMEOUT 600)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "expected the session to run to frame ${frames}; the program ended with ${status} (log: ${log})")
endif()

file(STRINGS "${log}" lines)
string(REPLACE "|" ";" expect "${EXPECT}")
set(number 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[error\\] (.*)")
    message(FATAL_ERROR "expected no error in the log, got: ${CMAKE_MATCH_1}")
  endif()
  if(line MATCHES "Turn ([0-9]+): (green|blue) ")
    math(EXPR number "${number} + 1")
    if(NOT CMAKE_MATCH_1 EQUAL number)
      message(FATAL_ERROR "expected turn ${number} next, got: ${line}")
    endif()
  endif()
  list(LENGTH expect left)
  if(left GREATER 0)
    list(GET expect 0 next)
    string(FIND "${line}" "${next}" at)
    if(NOT at EQUAL -1)
      list(REMOVE_AT expect 0)
      message(STATUS "${line}")
    endif()
  endif()
endforeach()
if(expect)
  list(GET expect 0 missing)
  message(FATAL_ERROR "expected a line with '${missing}' (in order), found none (log: ${log})")
endif()
message(STATUS "${NAME}: every expected line logged in order")
