# How the browser's games are linked: kenali.js and kenali.wasm, which draw through WebGL, and
# kenali_canvas.js and kenali_canvas.wasm, the same game linked with an SDL that has its
# software renderer (scripts/web-libraries canvas), for a browser without WebGL: it draws on a
# 2D canvas. The page downloads only the one it can run (packaging/web/load.js.in). The
# pictures and sounds are in neither: the page downloads them in packs and writes them below
# /assets.
set(KENALI_CANVAS_SDL "" CACHE FILEPATH "libSDL2.a with SDL's software renderer, for the canvas game")
if(NOT KENALI_CANVAS_SDL)
  message(FATAL_ERROR "KENALI_CANVAS_SDL must name the libSDL2.a of `scripts/web-libraries canvas`")
endif()
# The WebGL game's libraries with the other SDL in place of its own (SDL's headers are the same).
# pkg-config gives SDL_image and SDL_mixer by full path, which CMake keeps as link options.
get_target_property(webgl_libraries PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
get_target_property(sdl_link_options PkgConfig::SDL2 INTERFACE_LINK_OPTIONS)
set(canvas_libraries ${webgl_libraries})
list(TRANSFORM canvas_libraries REPLACE "^.*/libSDL2\\.a$" "${KENALI_CANVAS_SDL}")
if(canvas_libraries STREQUAL webgl_libraries)
  message(FATAL_ERROR "no libSDL2.a among SDL's libraries: ${webgl_libraries}")
endif()

foreach(game kenali kenali_canvas)
  add_executable(${game})
  target_link_libraries(${game} PRIVATE kenali_page)
  set_target_properties(${game} PROPERTIES SUFFIX ".js")
  # SDL's audio code calls two of emscripten's JavaScript helpers that it does not pull in by
  # itself; read from a file, since CMake would mangle the '$' in their names.
  target_link_options(${game} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library_funcs.json
    # The family's recordings, kept in the site's IndexedDB.
    -lidbfs.js
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/platform/web/voice_store.js"
    -sFORCE_FILESYSTEM=1)
  set_property(TARGET ${game} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/web/library_funcs.json
               ${PROJECT_SOURCE_DIR}/src/platform/web/voice_store.js)
endforeach()
target_link_libraries(kenali PRIVATE PkgConfig::SDL2)
target_link_libraries(kenali_canvas PRIVATE ${canvas_libraries})
target_link_options(kenali_canvas PRIVATE ${sdl_link_options})
set_property(TARGET kenali_canvas APPEND PROPERTY LINK_DEPENDS ${KENALI_CANVAS_SDL})
