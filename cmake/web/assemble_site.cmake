# Assembles the site: cmake -DSOURCE=... -DBUILD=... -DSITE=... -DRENDER_PNG=... -P this.
# The service worker's cache is named by a hash of every other file, so a new version of any
# file is a new cache, and the old one is dropped.
cmake_minimum_required(VERSION 3.21)
set(page ${SOURCE}/packaging/web)
set(pictures ${SOURCE}/assets/pictures/ui)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/icons ${SITE}/pictures)

foreach(file kenali.js kenali.wasm kenali.data)
  file(COPY_FILE ${BUILD}/${file} ${SITE}/${file})
endforeach()
foreach(file index.html page.js bands.js page.css manifest.webmanifest)
  file(COPY_FILE ${page}/${file} ${SITE}/${file})
endforeach()
# The page's own picture once a game has ended: the title's pictures and the start button.
foreach(picture bg_title title_frame start_button)
  file(COPY_FILE ${pictures}/${picture}.svg ${SITE}/pictures/${picture}.svg)
endforeach()
# The page's own pictures in the bands beside the game's: its Back key, the phone turning.
foreach(picture back_key turn_phone turn_arrow)
  file(COPY_FILE ${page}/pictures/${picture}.svg ${SITE}/pictures/${picture}.svg)
endforeach()
# The icon, and the maskable one (its art within the middle circle, for launchers that cut
# icons to a shape of their own).
foreach(size 192 512)
  foreach(icon "${pictures}/icon.svg;icon" "${page}/icon-maskable.svg;icon-maskable")
    list(GET icon 0 svg)
    list(GET icon 1 name)
    execute_process(COMMAND ${RENDER_PNG} ${svg} ${size} ${SITE}/icons/${name}-${size}.png
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cannot render the ${size}-pixel ${name}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(SORT files)
set(listing "")
set(entries "\"./\"")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND listing "${hash}  ${file}\n")
  string(APPEND entries ",\n  \"${file}\"")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 KENALI_SITE_VERSION)
set(KENALI_SITE_FILES "${entries}")
configure_file(${page}/sw.js.in ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/version.txt "${KENALI_SITE_VERSION}\n")
message(STATUS "Site version ${KENALI_SITE_VERSION}: ${SITE}")
