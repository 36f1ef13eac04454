# How the browser's game is linked: kenali.js and kenali.wasm. The pictures and sounds are not
# in it: the page downloads them in packs and writes them below /assets (packaging/web/load.js.in).
set_target_properties(kenali PROPERTIES SUFFIX ".js")
# SDL's audio code calls two of emscripten's JavaScript helpers that it does not pull in by
# itself; read from a file, since CMake would mangle the '$' in their names.
target_link_options(kenali PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library_funcs.json
  # The family's recordings, kept in the site's IndexedDB.
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/platform/web/voice_store.js"
  -sFORCE_FILESYSTEM=1)
set_property(TARGET kenali APPEND PROPERTY LINK_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/web/library_funcs.json
             ${PROJECT_SOURCE_DIR}/src/platform/web/voice_store.js)
