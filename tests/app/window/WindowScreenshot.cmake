# Plays the tutorial's first step in the window under Xvfb on a fresh save file: the script
# waits for the first level, takes a picture, buys the shape with a real click on its button,
# takes a second picture and quits. The WindowScreenshot test then checks both pictures.
# A third picture, of the board held still for three seconds, is drawn through the still layer;
# with ROLLGOLD_CHECK_STILL_LAYER set (see CMakeLists.txt) the window draws that frame again
# without the layer, and the two must not differ in any pixel.
include(${CMAKE_CURRENT_LIST_DIR}/WindowRun.cmake)
get_filename_component(dir ${PICTURE} DIRECTORY)
set(before ${dir}/window-before.png)
set(still ${dir}/window-still.png)
set(save ${dir}/window-e2e-save.db)
set(script ${dir}/window-e2e.rgs)
file(REMOVE ${PICTURE} ${before} ${still} ${save} ${save}.bak ${save}-journal)
file(WRITE ${script} "# written by WindowScreenshot.cmake
wait 4                      # the start-up scene, then level 1
expect scene == 1
screenshot ${before}
press SpawnShape
wait 0.5
expect board.length == 1
screenshot ${PICTURE}
wait 3                      # the board held still: the still layer holds most of it
screenshot ${still}
quit
")
window_play(${script} ${save} 1080x1920 90)
if(NOT window_output MATCHES "Still layer check: [1-9][0-9]* renderers from the layer, 0 pixels differ")
  message(FATAL_ERROR "the board held still was not drawn through the still layer and checked:\n${window_output}")
endif()
foreach(p ${before} ${PICTURE} ${still})
  if(NOT EXISTS ${p})
    message(FATAL_ERROR "the window wrote no screenshot at ${p}:\n${window_output}")
  endif()
endforeach()
window_check(WindowScreenshot.* "screenshot check" ROLLGOLD_WINDOW_SCREENSHOT=${PICTURE} ROLLGOLD_WINDOW_BEFORE=${before})
