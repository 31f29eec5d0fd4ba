# Runs one scenario with the runner and checks its exit code and, when LINE is given, that the
# transcript (or the error output) shows that text. With CLUSTER (a test cluster's folder, see
# tools/pg-test-cluster.sh) it runs the scenario twice, on the embedded database and on that
# server, and both runs must end so and write the same transcript.
#
#   cmake -DRUNNER=<runner> -DSCENARIO=<file.scn> -DEXIT=<code> [-DLINE=<text>] [-DCLUSTER=<dir>]
#         -P run_scenario.cmake
function(run_once cluster out_var)
  if(cluster)
    set(environment "VQ_PG_CLUSTER=${cluster}")
  else()
    set(environment "--unset=VQ_PG_CLUSTER")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${RUNNER}" "${SCENARIO}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT "${code}" STREQUAL "${EXIT}")
    message(FATAL_ERROR "the runner exited with ${code}, not ${EXIT}")
  endif()
  if(DEFINED LINE)
    string(FIND "${out}${err}" "${LINE}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the output does not show: ${LINE}")
    endif()
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED CLUSTER)
  run_once("" transcript)
  return()
endif()
run_once("" embedded)
message("---- the same on the server ----")
run_once("${CLUSTER}" server)
if(NOT embedded STREQUAL server)
  string(REPLACE "\n" ";" embedded_lines "${embedded}")
  string(REPLACE "\n" ";" server_lines "${server}")
  list(LENGTH embedded_lines n)
  foreach(i RANGE ${n})
    list(GET embedded_lines ${i} a)
    list(GET server_lines ${i} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "the transcripts differ from line ${i} on:\n  embedded: ${a}\n  server:   ${b}")
    endif()
  endforeach()
  message(FATAL_ERROR "the server's transcript runs on past the embedded one's")
endif()
