# Runs the match scene with scripted input and checks the log: every EXPECT pattern in order, no
# FORBID pattern, no error line.
#   cmake -DVANTOR=<program> -DINPUT=<script> -DWORK=<dir> -DFRAMES=<n>
#         -DEXPECT=<regex;regex;...> -DFORBID=<regex;...> -P run_hud.cmake
foreach(v VANTOR INPUT WORK FRAMES EXPECT)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_hud.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(settings "${WORK}/settings.json")
set(log "${WORK}/hud.log")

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
string(REPLACE "," ";" want "${EXPECT}")
string(REPLACE "," ";" forbid "${FORBID}")
list(LENGTH want wantCount)
set(next 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[error\\] (.*)")
    message(FATAL_ERROR "expected no error in the log, got: ${CMAKE_MATCH_1}")
  endif()
  foreach(f IN LISTS forbid)
    if(line MATCHES "${f}")
      message(FATAL_ERROR "expected no line matching '${f}', got: ${line} (log: ${log})")
    endif()
  endforeach()
  if(next LESS wantCount)
    list(GET want ${next} pattern)
    if(line MATCHES "${pattern}")
      message(STATUS "${line}")
      math(EXPR next "${next} + 1")
    endif()
  endif()
endforeach()
if(next LESS wantCount)
  list(GET want ${next} pattern)
  message(FATAL_ERROR "expected a line matching '${pattern}' (in order) in ${log}")
endif()
message(STATUS "log as expected")
