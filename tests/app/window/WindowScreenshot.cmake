# Runs the window's demo under Xvfb, has it save a screenshot after two seconds and quit, then
# checks the picture with the WindowScreenshot test.
file(REMOVE ${PICTURE})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1080x1920x24" ${GAME} --window-demo --screenshot-after 2 ${PICTURE}
  RESULT_VARIABLE rc TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window exited with ${rc}")
endif()
if(NOT EXISTS ${PICTURE})
  message(FATAL_ERROR "the window wrote no screenshot at ${PICTURE}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ROLLGOLD_WINDOW_SCREENSHOT=${PICTURE} ${TESTS}
          --gtest_filter=WindowScreenshot.*
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test" OR out MATCHES "SKIPPED")
  message(FATAL_ERROR "the screenshot check failed")
endif()
