# Runs the picture checker in the demo folder and stays quiet unless a picture would not load.
# Called with -DCHECKER=<vestrel-pictures> -DFOLDER=<demo folder>.
execute_process(
  COMMAND ${CHECKER}
  WORKING_DIRECTORY ${FOLDER}
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(NOTICE "${report}")
  message(FATAL_ERROR "The demo's pictures do not all load (the checker's report is above)")
endif()
