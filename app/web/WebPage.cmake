# The browser build's page: build/web/ holds game.js, game.wasm, game.data (the data folder),
# the page, its manifest, service worker and icons, and is served as it is by any static host.
set(ROLLGOLD_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "the static folder of the browser build")
# The page's own front end, and the window's renderer without the window's SDL parts.
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp ${CMAKE_SOURCE_DIR}/app/window/*.cpp)
list(FILTER web_srcs EXCLUDE REGEX "/app/window/(GameWindow|WindowMain|WindowInput|SdlAudioBackend|Screenshot)\\.cpp$")
add_executable(game ${web_srcs})
target_link_libraries(game PRIVATE rollgold_game)
# stb_truetype rasterises the texts, from the same fonts as the window's.
target_include_directories(game SYSTEM PRIVATE /usr/include/stb)
set(font_dir /usr/share/fonts/truetype/dejavu)
target_link_options(game PRIVATE
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -sEXIT_RUNTIME=0)
set_target_properties(game PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ROLLGOLD_WEB_OUT}" SUFFIX ".js")
# The data file changes with the data folder.
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${data_files})

file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page/*)
add_custom_command(TARGET game POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} "${ROLLGOLD_WEB_OUT}/"
  COMMENT "the page beside the game")
