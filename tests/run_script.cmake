# Runs one automation script headless in a fresh data folder; fails when the
# game exits non-zero or prints a line starting with "FAIL".
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --headless --seed 7 --data-dir ${WORK} --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${WORK}/stdout.txt "${out}")
file(WRITE ${WORK}/stderr.txt "${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} exited ${rc}\n${out}\n${err}")
endif()
string(FIND "\n${out}" "\nFAIL" failpos)
if(NOT failpos EQUAL -1)
  message(FATAL_ERROR "script ${SCRIPT} reported a failure\n${out}")
endif()
