# The libraries of the browser build. SQLite is compiled from its amalgamation and the JSON
# header is Debian's; tools/deps.sh (rollgold_install_web_deps) puts both where these lines
# look: SQLite under build/web-deps/sqlite3, the JSON header under /usr/include/nlohmann.
set(ROLLGOLD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "where tools/deps.sh put the browser build's sources")
if(NOT EXISTS "${ROLLGOLD_WEB_DEPS}/sqlite3/sqlite3.c")
  message(FATAL_ERROR "no SQLite source in ${ROLLGOLD_WEB_DEPS}/sqlite3: run ./play --web, which fetches it")
endif()

# Exceptions as WebAssembly exceptions: without them a JSON parse error would never be caught.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

enable_language(C)
add_library(rollgold_sqlite STATIC "${ROLLGOLD_WEB_DEPS}/sqlite3/sqlite3.c")
target_include_directories(rollgold_sqlite SYSTEM PUBLIC "${ROLLGOLD_WEB_DEPS}/sqlite3")
# One thread in the browser; the store's log is checkpointed by the frame that fills it.
target_compile_definitions(rollgold_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(rollgold_sqlite PRIVATE -w)

# Only the JSON header's own folder goes on the include path: /usr/include as a whole would
# bring the desktop C library's headers in place of the browser's.
set(json_include "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${json_include}")
file(CREATE_LINK /usr/include/nlohmann "${json_include}/nlohmann" SYMBOLIC)

add_library(rollgold_libraries INTERFACE)
target_link_libraries(rollgold_libraries INTERFACE rollgold_sqlite)
target_include_directories(rollgold_libraries SYSTEM INTERFACE "${json_include}")
