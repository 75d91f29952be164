# Runs quarn-demos on a scene and checks that it is refused before the run: exit code 2 and one
# line on standard error naming the scene and what it lacks.
#   cmake -DDEMOS=<program> -DSCENE=<name> -DWORK=<dir> -DLACKS=<component type> -P run_refused_scene.cmake
foreach(v DEMOS SCENE WORK LACKS)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "run_refused_scene.cmake needs -D${v}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${DEMOS}" --headless --scene ${SCENE} --frames 30 --settings "${WORK}/settings-${SCENE}.json"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "expected quarn-demos to refuse '${SCENE}' with exit code 2; it ended with ${status}\n${err}")
endif()
if(NOT err MATCHES "'${SCENE}' is not a demo scene")
  message(FATAL_ERROR "expected a line saying '${SCENE}' is not a demo scene; standard error was:\n${err}")
endif()
if(NOT err MATCHES "${LACKS}")
  message(FATAL_ERROR "expected the refusal to name the missing component ${LACKS}; standard error was:\n${err}")
endif()
if(err MATCHES "unknown component type")
  message(FATAL_ERROR "expected the scene to be refused before it loads; it was loaded:\n${err}")
endif()
