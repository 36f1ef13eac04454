# The browser's site, build-web/site/: the page, the game, its manifest, service worker and
# icons, assembled after every build (cmake/web/assemble_site.cmake). The icons are rendered by
# the native tools/render_png (and packed by zopflipng) and the packs by the native tools/site_packs, both built
# beforehand (KENALI_RENDER_PNG, KENALI_SITE_PACKS).
set(KENALI_SITE_DIR ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the browser's site is assembled")
set(KENALI_RENDER_PNG "" CACHE FILEPATH "The native render_png, for the site's icons")
if(NOT KENALI_RENDER_PNG)
  message(FATAL_ERROR "KENALI_RENDER_PNG must name a native build's render_png")
endif()
set(KENALI_SITE_PACKS "" CACHE FILEPATH "The native site_packs, for the site's packs")
if(NOT KENALI_SITE_PACKS)
  message(FATAL_ERROR "KENALI_SITE_PACKS must name a native build's site_packs")
endif()
# The icons are PNG; zopflipng packs them about a third smaller, losing nothing. Debian's
# terser (run by node, which emscripten runs on) shortens kenali.js's local names.
find_program(KENALI_ZOPFLIPNG zopflipng REQUIRED)
find_program(KENALI_NODE NAMES node nodejs REQUIRED)
add_custom_target(kenali_site ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=$<TARGET_FILE_DIR:kenali>
          -DSITE=${KENALI_SITE_DIR} -DRENDER_PNG=${KENALI_RENDER_PNG}
          -DSITE_PACKS=${KENALI_SITE_PACKS} -DZOPFLIPNG=${KENALI_ZOPFLIPNG} -DNODE=${KENALI_NODE}
          -P ${PROJECT_SOURCE_DIR}/cmake/web/assemble_site.cmake
  DEPENDS kenali kenali_canvas
  COMMENT "Assembling the site in ${KENALI_SITE_DIR}")
