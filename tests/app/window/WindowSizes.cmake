# Plays level 1 with a full board in the window under Xvfb and resizes it through portrait,
# landscape, tiny, huge and back, taking a picture at each size. The WindowSizes test then
# checks every picture against the sockets, pipe corners and buttons projected by the same
# game built headless.
set(save ${DIR}/window-sizes-save.db)
set(script ${DIR}/window-sizes.rgs)
file(MAKE_DIRECTORY ${DIR})
file(GLOB old ${DIR}/size-*.png)
file(REMOVE ${old} ${save} ${save}.bak ${save}-journal)
set(lines "# written by WindowSizes.cmake\nset _tutorial int 1\nset _gold float 2600\nset 1_listCount int 42\n")
set(i 0)
foreach(y RANGE 6)
  foreach(x RANGE 5)
    math(EXPR level "${i} % 8 + 1")
    string(APPEND lines "set 2_objectLevel${i} int ${level}\nset 2_parent${i} string \"X:${x} Y:${y}\"\n")
    math(EXPR i "${i} + 1")
  endforeach()
endforeach()
string(APPEND lines "wait 4\nexpect scene == 1\nexpect board.length == 42\n")
foreach(size ${SIZES})
  string(REPLACE "x" " " wh ${size})
  string(APPEND lines "window-size ${wh}\nframes 8\nscreenshot ${DIR}/size-${size}.png\n")
endforeach()
string(APPEND lines "quit\n")
file(WRITE ${script} "${lines}")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 3840x3840x24" ${GAME} --script ${script} --save ${save} --seed 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 150)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window exited with ${rc}:\n${out}")
endif()
string(REPLACE ";" "," sizes "${SIZES}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ROLLGOLD_WINDOW_SIZES_DIR=${DIR} ROLLGOLD_WINDOW_SIZES=${sizes} ${TESTS}
          --gtest_filter=WindowSizes.*
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test" OR out MATCHES "SKIPPED")
  message(FATAL_ERROR "the window size check failed")
endif()
