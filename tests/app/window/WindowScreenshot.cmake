# Plays the tutorial's first step in the window under Xvfb on a fresh save file: the script
# waits for the first level, takes a picture, buys the shape with a real click on its button,
# takes a second picture and quits. The WindowScreenshot test then checks both pictures.
get_filename_component(dir ${PICTURE} DIRECTORY)
set(before ${dir}/window-before.png)
set(save ${dir}/window-e2e-save.db)
set(script ${dir}/window-e2e.rgs)
file(REMOVE ${PICTURE} ${before} ${save} ${save}.bak ${save}-journal)
file(WRITE ${script} "# written by WindowScreenshot.cmake
wait 4                      # the start-up scene, then level 1
expect scene == 1
screenshot ${before}
press SpawnShape
wait 0.5
expect board.length == 1
screenshot ${PICTURE}
quit
")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1080x1920x24" ${GAME} --script ${script} --save ${save} --seed 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 90)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window exited with ${rc}:\n${out}")
endif()
foreach(p ${before} ${PICTURE})
  if(NOT EXISTS ${p})
    message(FATAL_ERROR "the window wrote no screenshot at ${p}:\n${out}")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ROLLGOLD_WINDOW_SCREENSHOT=${PICTURE} ROLLGOLD_WINDOW_BEFORE=${before} ${TESTS}
          --gtest_filter=WindowScreenshot.*
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test" OR out MATCHES "SKIPPED")
  message(FATAL_ERROR "the screenshot check failed")
endif()
