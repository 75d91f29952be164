# One scripted run of the game through the menu scenes, checked from its log.
#   cmake -DPROGRAM=<vantor> -DNAME=<run> -DDIR=<this folder> -DWORK=<build dir> [-DGOLD=<stored gold>] -P run_menus.cmake
# Plays ${DIR}/${NAME}.input.json from "HomeScene" with a settings file of its own (holding the gold
# total when GOLD is given), then requires every line of ${DIR}/${NAME}.expect to appear in the log,
# in that order, and no scene that failed to load. Errors logged before the match starts fail the
# run too (the match scene's own faults are left to its own tests).
foreach(v PROGRAM NAME DIR WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_menus.cmake needs -D${v}=...")
  endif()
endforeach()

set(settings "${WORK}/e2e-menus-${NAME}-settings.json")
set(logfile "${WORK}/e2e-menus-${NAME}.log")
file(REMOVE "${settings}" "${logfile}")
if(DEFINED GOLD)
  file(WRITE "${settings}" "{\"version\": 1, \"values\": {\"Gold.txt\": {\"string\": \"${GOLD}\"}}}\n")
endif()

file(READ "${DIR}/${NAME}.frames" frames)
string(STRIP "${frames}" frames)
execute_process(
  COMMAND "${PROGRAM}" --headless --scene HomeScene --frames ${frames} --seed 1
          --input "${DIR}/${NAME}.input.json" --settings "${settings}" --log-file "${logfile}"
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${NAME}: the game exited with ${code} (log: ${logfile})")
endif()

file(STRINGS "${logfile}" lines)
file(STRINGS "${DIR}/${NAME}.expect" expected)
set(index 0)
list(LENGTH lines count)
set(matchStarted FALSE)
foreach(want IN LISTS expected)
  set(found FALSE)
  while(index LESS count)
    list(GET lines ${index} line)
    math(EXPR index "${index} + 1")
    if(line MATCHES "^\\[error\\]" AND NOT matchStarted)
      message(FATAL_ERROR "${NAME}: error in the menus: ${line}")
    endif()
    string(FIND "${line}" "${want}" at)
    if(NOT at EQUAL -1)
      set(found TRUE)
      if(want MATCHES "^Start match:")
        set(matchStarted TRUE)
      endif()
      break()
    endif()
  endwhile()
  if(NOT found)
    message(FATAL_ERROR "${NAME}: expected the log line \"${want}\" (in order) in ${logfile}")
  endif()
endforeach()
foreach(line IN LISTS lines)
  if(line MATCHES "cannot be loaded")
    message(FATAL_ERROR "${NAME}: ${line}")
  endif()
endforeach()
message(STATUS "${NAME}: ${count} log lines, every expected line in order")
