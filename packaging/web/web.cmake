# The browser build: the same game sources compiled by Emscripten against the
# static SDL family scripts/web builds into its cache folder, linked into
# stormvane.js + stormvane.wasm with the game's files packed into one bundle
# (stormvane.data, served compressed) and our own page around them.
set(SV_WEB_PREFIX "" CACHE PATH "the static SDL family and headers scripts/web installs")
set(SV_HOST_SOUNDS "" CACHE PATH "the sounds a desktop build synthesised")
set(SV_BACKUP_SERVER "" CACHE FILEPATH "a desktop build's backup server, for the browser test's backups")
set(SV_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "the font the game draws its text with")
if(NOT EXISTS "${SV_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${SV_HOST_SOUNDS}/.stamp")
  message(FATAL_ERROR "the browser build is made by scripts/web (it needs SV_WEB_PREFIX and SV_HOST_SOUNDS)")
endif()

# One thread: a page without cross-origin isolation has no shared memory for workers.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

file(GLOB_RECURSE SV_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(REMOVE_ITEM SV_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/net/http_curl.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/net/digest_openssl.cpp ${CMAKE_SOURCE_DIR}/src/platform/services/shared_library.cpp)
add_library(svplatform OBJECT ${SV_PLATFORM_SOURCES})
target_include_directories(svplatform PUBLIC src ${SV_WEB_PREFIX}/include)
target_include_directories(svplatform PRIVATE ${SV_WEB_PREFIX}/include/SDL2)
# Inside the page the game's files live under /game (the bundle) and the progress under /data;
# the SV_THREADS option is always off here (one thread, see above).
target_compile_definitions(svplatform PUBLIC SV_VERSION="${PROJECT_VERSION}" SV_SOURCE_DIR="/game" SV_THREADS=0)

file(GLOB_RECURSE SV_GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/match/*.cpp src/world/*.cpp src/weapons/*.cpp src/enemies/*.cpp
  src/screens/*.cpp src/tutorial/*.cpp src/audio/*.cpp src/services/*.cpp)
add_library(svgame OBJECT ${SV_GAME_SOURCES})
target_link_libraries(svgame PUBLIC svplatform)

set(SV_WEB_BUNDLE_ARGS
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/game/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data"
  "SHELL:--preload-file ${SV_HOST_SOUNDS}@/game/sounds"
  "SHELL:--preload-file ${SV_WEB_FONT}@${SV_WEB_FONT}"
  "SHELL:--exclude-file *.stamp")
# The benchmark page's entry (bench/web) rides along: a few hundred bytes.
add_executable(stormvane src/main.cpp bench/web/match_frame.cpp)
target_link_libraries(stormvane PRIVATE svgame svplatform
  ${SV_WEB_PREFIX}/lib/libSDL2_image.a ${SV_WEB_PREFIX}/lib/libSDL2_mixer.a ${SV_WEB_PREFIX}/lib/libSDL2_ttf.a
  ${SV_WEB_PREFIX}/lib/libfreetype.a ${SV_WEB_PREFIX}/lib/libSDL2.a)
target_compile_definitions(stormvane PRIVATE SV_SOUND_DIR="/game/sounds")
# The bundle is packed at link time: a changed picture, data file or sound links again.
file(GLOB_RECURSE SV_WEB_BUNDLED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET stormvane PROPERTY LINK_DEPENDS ${SV_WEB_BUNDLED} ${SV_HOST_SOUNDS}/.stamp)
target_link_options(stormvane PRIVATE ${SV_WEB_BUNDLE_ARGS}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/packaging/web/library_functions.json
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_sv_run_script,_sv_script_output,_sv_fetch_done,_sv_bench_match_frame,_sv_back_key,_sv_safe_area,_sv_scene_name,_sv_game_speed
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString)

find_program(SV_NODE NAMES node nodejs REQUIRED)
# The page around the program: ours, with the icon beside it.
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/shell.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/page.js ${CMAKE_BINARY_DIR}/page.js COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/phone.js ${CMAKE_BINARY_DIR}/phone.js COPYONLY)
include(${CMAKE_SOURCE_DIR}/packaging/web/page_texts.cmake)
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/bench.html ${CMAKE_BINARY_DIR}/bench.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/assets/ui/app_icon.svg ${CMAKE_BINARY_DIR}/icon.svg COPYONLY)
# The installed app's icons, drawn from the same picture: 192 and 512 px, a maskable one
# (the picture inside the middle 80 % on the icon's own dark purple, so a round or squircle
# mask never cuts it) and the 180 px one a phone's home screen asks the page for.
find_program(SV_RSVG rsvg-convert REQUIRED)
set(SV_ICON ${CMAKE_SOURCE_DIR}/assets/ui/app_icon.svg)
set(SV_ICONS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
  ${CMAKE_BINARY_DIR}/icon-maskable-512.png ${CMAKE_BINARY_DIR}/apple-touch-icon.png)
add_custom_command(OUTPUT ${SV_ICONS}
  COMMAND ${SV_RSVG} -w 192 -h 192 -o ${CMAKE_BINARY_DIR}/icon-192.png ${SV_ICON}
  COMMAND ${SV_RSVG} -w 512 -h 512 -o ${CMAKE_BINARY_DIR}/icon-512.png ${SV_ICON}
  COMMAND ${SV_RSVG} -w 410 -h 410 --page-width 512 --page-height 512 --left 51 --top 51 -b "#2a1f5a"
    -o ${CMAKE_BINARY_DIR}/icon-maskable-512.png ${SV_ICON}
  COMMAND ${SV_RSVG} -w 180 -h 180 -b "#10233d" -o ${CMAKE_BINARY_DIR}/apple-touch-icon.png ${SV_ICON}
  DEPENDS ${SV_ICON} COMMENT "Drawing the app icons" VERBATIM)
add_custom_target(web_icons ALL DEPENDS ${SV_ICONS})
add_dependencies(stormvane web_icons)
# The terms of the libraries and the font the page bundles, served beside it.
configure_file(${CMAKE_SOURCE_DIR}/packaging/web/THIRD-PARTY-NOTICES.txt ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt COPYONLY)
add_custom_command(TARGET stormvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -Dtotal=0 -P ${CMAKE_SOURCE_DIR}/packaging/web/pack.cmake
  COMMENT "Compressing the web build")
# Then the service worker's stamp (content-named copies, build.json, sw.js), again whenever
# the program or any file of the page changes.
set(SV_PAGE_FILES index.html texts.js page.js phone.js manifest.webmanifest icon.svg)
list(TRANSFORM SV_PAGE_FILES PREPEND ${CMAKE_BINARY_DIR}/)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/build.json
  COMMAND ${SV_NODE} ${CMAKE_SOURCE_DIR}/tools/web/stamp_build.js ${CMAKE_BINARY_DIR}
  DEPENDS stormvane ${SV_ICONS} ${SV_PAGE_FILES} ${CMAKE_SOURCE_DIR}/packaging/web/worker.js
    ${CMAKE_SOURCE_DIR}/tools/web/stamp_build.js
  COMMENT "Stamping the web build for its service worker")
add_custom_target(web_stamp ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)

# The browser test: headless Chromium on a phone-sized touch screen (tests/web).
enable_testing()
add_test(NAME web.browser
  COMMAND ${SV_NODE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.js ${CMAKE_BINARY_DIR} ${SV_BACKUP_SERVER})
set_tests_properties(web.browser PROPERTIES TIMEOUT 600)
add_test(NAME web.serve COMMAND ${SV_NODE} ${CMAKE_SOURCE_DIR}/tests/web/serve_test.js)
