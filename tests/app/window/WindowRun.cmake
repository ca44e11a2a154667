# What the window's end-to-end checks share: play a script in the window under Xvfb, then run
# the test binary's checks on what it left (pictures), with the given environment.

# window_play(SCRIPT SAVE SCREEN TIMEOUT): the game (GAME) on SCRIPT and SAVE in an Xvfb
# screen of SCREEN ("WxH"); a window that exits with an error fails the test.
function(window_play script save screen timeout)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 ${screen}x24" ${GAME} --script ${script} --save ${save} --seed 1
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT ${timeout})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the window exited with ${rc}:\n${out}")
  endif()
  set(window_output "${out}" PARENT_SCOPE)
endfunction()

# window_check(FILTER WHAT ENV...): the one test of TESTS matching FILTER, with ENV set; it
# must run and pass (a skipped test fails the check: it found no pictures).
function(window_check filter what)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${TESTS} --gtest_filter=${filter}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test" OR out MATCHES "SKIPPED")
    message(FATAL_ERROR "the ${what} failed")
  endif()
endfunction()
