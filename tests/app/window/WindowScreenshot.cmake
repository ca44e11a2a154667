# Plays the tutorial's first step in the window under Xvfb on a fresh save file: the script
# waits for the first level, takes a picture, buys the shape with a real click on its button,
# takes a second picture and quits. The WindowScreenshot test then checks both pictures.
include(${CMAKE_CURRENT_LIST_DIR}/WindowRun.cmake)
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
window_play(${script} ${save} 1080x1920 90)
foreach(p ${before} ${PICTURE})
  if(NOT EXISTS ${p})
    message(FATAL_ERROR "the window wrote no screenshot at ${p}:\n${window_output}")
  endif()
endforeach()
window_check(WindowScreenshot.* "screenshot check" ROLLGOLD_WINDOW_SCREENSHOT=${PICTURE} ROLLGOLD_WINDOW_BEFORE=${before})
