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

string(REPLACE "|" ";" expect "${EXPECT}")
include("${CMAKE_CURRENT_LIST_DIR}/../../support/check_log.cmake")
check_log(LOG "${log}" EXPECT ${expect} TEAMS_OUT teams)
message(STATUS "${NAME}: every expected line logged in order")
