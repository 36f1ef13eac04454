# Assembles the site: cmake -DSOURCE=... -DBUILD=... -DSITE=... -DRENDER_PNG=... -DSITE_PACKS=...
# -DZOPFLIPNG=... -DNODE=...
# -P this. The game's pictures and sounds go in packs (tools/site_packs), each named by a hash
# of its content. load.js is given what the page downloads, with each file's size and SHA-256,
# and sw.js everything it stores, with the same hashes: neither keeps a file that is not the
# one this version was built with. The worker's cache is named by a hash of every other file,
# so a new version of any file is a new cache, and the old one is dropped.
cmake_minimum_required(VERSION 3.21)
set(page ${SOURCE}/packaging/web)
set(pictures ${SOURCE}/assets/pictures/ui)
file(REMOVE_RECURSE ${SITE} ${BUILD}/packs)
file(MAKE_DIRECTORY ${SITE}/icons ${SITE}/pictures ${SITE}/packs ${BUILD}/icons)

# The two games: kenali draws through WebGL, kenali_canvas on a 2D canvas (a browser without
# WebGL).
foreach(game kenali kenali_canvas)
  file(COPY_FILE ${BUILD}/${game}.wasm ${SITE}/${game}.wasm)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                          ${NODE} ${SOURCE}/cmake/web/shorten_script.js ${BUILD}/${game}.js ${SITE}/${game}.js
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot shorten ${game}.js")
  endif()
endforeach()
# The page's own scripts are shortened too: on a slow line they share it with the game's code,
# which the title waits for.
function(shorten input output)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                          ${NODE} ${SOURCE}/cmake/web/shorten_script.js ${input} ${output}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot shorten ${input}")
  endif()
endfunction()
foreach(file index.html manifest.webmanifest page.css)
  file(COPY_FILE ${page}/${file} ${SITE}/${file})
endforeach()
foreach(file page.js bands.js)
  shorten(${page}/${file} ${SITE}/${file})
endforeach()
# The page's own pictures: the title's, shown while the game downloads and once a game has
# ended, the icon, and those of a download that failed.
foreach(picture bg_title title_frame start_button icon)
  file(COPY_FILE ${pictures}/${picture}.svg ${SITE}/pictures/${picture}.svg)
endforeach()
# The page's own pictures in packaging/web/pictures: those of the bands beside the game's
# (its Back key, the phone turning) and of a download that failed.
file(GLOB page_pictures ${page}/pictures/*.svg)
foreach(picture IN LISTS page_pictures)
  get_filename_component(name ${picture} NAME)
  file(COPY_FILE ${picture} ${SITE}/pictures/${name})
endforeach()
# The icon, and the maskable one (its art within the middle circle, for launchers that cut
# icons to a shape of their own).
foreach(size 192 512)
  foreach(icon "${pictures}/icon.svg;icon" "${page}/icon-maskable.svg;icon-maskable")
    list(GET icon 0 svg)
    list(GET icon 1 name)
    set(rendered ${BUILD}/icons/${name}-${size}.png)
    execute_process(COMMAND ${RENDER_PNG} ${svg} ${size} ${rendered} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot render the ${size}-pixel ${name}")
    endif()
    # Packing takes seconds, so each packed icon is kept, named by what was rendered.
    file(SHA256 ${rendered} rendered_hash)
    set(packed ${BUILD}/icons/packed-${rendered_hash}.png)
    if(NOT EXISTS ${packed})
      execute_process(COMMAND ${ZOPFLIPNG} -y ${rendered} ${packed}.part
                      RESULT_VARIABLE failed OUTPUT_QUIET)
      if(failed)
        message(FATAL_ERROR "cannot pack the ${size}-pixel ${name}")
      endif()
      file(RENAME ${packed}.part ${packed})
    endif()
    file(COPY_FILE ${packed} ${SITE}/icons/${name}-${size}.png)
  endforeach()
endforeach()

# The packs, in the order a visitor most likely wants them, each with its files.
execute_process(COMMAND ${SITE_PACKS} ${SOURCE}/assets ${BUILD}/packs RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot make the packs")
endif()
file(STRINGS ${BUILD}/packs/packs.tsv lines)
set(packs "")
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 pack)
  list(GET fields 1 category_${pack})
  list(GET fields 2 language_${pack})
  list(APPEND packs ${pack})
endforeach()

function(describe file name out)
  file(SHA256 ${file} hash)
  file(SIZE ${file} size)
  set(${out} "\"name\":\"${name}\",\"size\":${size},\"sha256\":\"${hash}\"" PARENT_SCOPE)
endfunction()

set(json "{")
foreach(code "code;kenali" "canvasCode;kenali_canvas")
  list(GET code 0 key)
  list(GET code 1 game)
  string(APPEND json "\"${key}\":[")
  set(comma "")
  foreach(file ${game}.js ${game}.wasm)
    describe(${SITE}/${file} ${file} entry)
    string(APPEND json "${comma}\n  {${entry}}")
    set(comma ",")
  endforeach()
  string(APPEND json "],\n")
endforeach()
string(APPEND json "\"packs\":[")
set(comma "")
foreach(pack IN LISTS packs)
  file(SHA256 ${BUILD}/packs/${pack}.pack hash)
  string(SUBSTRING ${hash} 0 16 short)
  set(name packs/${pack}.${short}.pack)
  file(COPY_FILE ${BUILD}/packs/${pack}.pack ${SITE}/${name})
  describe(${SITE}/${name} ${name} entry)
  string(APPEND json "${comma}\n  {${entry},\"pack\":\"${pack}\",\"category\":\"${category_${pack}}\","
         "\"language\":\"${language_${pack}}\"}")
  set(comma ",")
endforeach()
# What only the offline copy needs, which the page fetches after the packs to hand over to the
# service worker: the icons.
string(APPEND json "],\n\"offline\":[")
set(comma "")
file(GLOB icons RELATIVE ${SITE} ${SITE}/icons/*.png)
list(SORT icons)
foreach(icon IN LISTS icons)
  describe(${SITE}/${icon} ${icon} entry)
  string(APPEND json "${comma}\n  {${entry}}")
  set(comma ",")
endforeach()
string(APPEND json "]}")
set(KENALI_SITE_DOWNLOADS "${json}")
# load.js is shortened with a stand-in for its list of downloads, which goes in afterwards as
# the JSON it is.
file(READ ${page}/load.js.in load_template)
string(REPLACE "@KENALI_SITE_DOWNLOADS@" "KENALI_SITE_DOWNLOADS_HERE" load_template "${load_template}")
file(WRITE ${BUILD}/load.template.js "${load_template}")
shorten(${BUILD}/load.template.js ${BUILD}/load.short.js)
file(READ ${BUILD}/load.short.js load_short)
string(FIND "${load_short}" "KENALI_SITE_DOWNLOADS_HERE" stand_in)
if(stand_in EQUAL -1)
  message(FATAL_ERROR "load.js: the list of downloads has no place")
endif()
string(REPLACE "KENALI_SITE_DOWNLOADS_HERE" "${KENALI_SITE_DOWNLOADS}" load_short "${load_short}")
file(WRITE ${SITE}/load.js "${load_short}")


file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(SORT files)
set(listing "")
set(entries "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND listing "${hash}  ${file}\n")
  # The page is asked for as the folder, and by its name.
  if(file STREQUAL "index.html")
    string(APPEND entries "\n  { address: \"./\", sha256: \"${hash}\" },")
  endif()
  # Each device stores the game it runs: the WebGL one, or the canvas one (a browser without
  # WebGL), not both.
  set(draws "")
  if(file MATCHES "^kenali_canvas\\.")
    set(draws ", draws: \"canvas\"")
  elseif(file MATCHES "^kenali\\.(js|wasm)$")
    set(draws ", draws: \"webgl\"")
  endif()
  string(APPEND entries "\n  { address: \"${file}\", sha256: \"${hash}\"${draws} },")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 KENALI_SITE_VERSION)
set(KENALI_SITE_FILES "${entries}")
configure_file(${page}/sw.js.in ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/version.txt "${KENALI_SITE_VERSION}\n")
message(STATUS "Site version ${KENALI_SITE_VERSION}: ${SITE}")
