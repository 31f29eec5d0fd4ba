# Runs one scenario with the runner and checks its exit code and, when LINE is given, that the
# transcript (or the error output) shows that text.
#
#   cmake -DRUNNER=<runner> -DSCENARIO=<file.scn> -DEXIT=<code> [-DLINE=<text>] -P run_scenario.cmake
execute_process(COMMAND "${RUNNER}" "${SCENARIO}"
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
