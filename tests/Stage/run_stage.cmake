# Runs the finish-line trial headless with a trace, then a stage that does not exist, and checks what
# the program prints, writes and returns.
set(trace ${WORK}/finish-line-trace.jsonl)
file(REMOVE ${trace})
execute_process(COMMAND ${PROGRAM} --headless --stage Trials/FinishLine --trace ${trace} --frames 2000
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the trial run failed (${rc}): ${out} ${err}")
endif()
if(NOT out MATCHES "^{\"outcome\":\"win\",\"reason\":\"end point\",\"time\":0,\"coins\":0,\"injuries\":0,\"status\":7}\n$")
  message(FATAL_ERROR "unexpected outcome line: ${out}")
endif()
file(STRINGS ${trace} lines)
list(LENGTH lines count)
# The win is seen on the first frame; the win panel follows 2 s later: 100 physics steps of 0.02 s.
if(count LESS 99 OR count GREATER 102)
  message(FATAL_ERROR "expected about 100 trace lines, got ${count}")
endif()
list(GET lines 0 first)
foreach(key step t x y vx vy animation health mana rage jumpsLeft standing)
  if(NOT first MATCHES "\"${key}\":")
    message(FATAL_ERROR "trace line without \"${key}\": ${first}")
  endif()
endforeach()

execute_process(COMMAND ${PROGRAM} --headless --stage NoSuchStage
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a missing stage must end the program with an error")
endif()
if(NOT out MATCHES "\"outcome\":\"error\"" OR NOT out MATCHES "NoSuchStage")
  message(FATAL_ERROR "unexpected outcome line for a missing stage: ${out}")
endif()
