# Writes the AppStream metainfo file KENALI_METAINFO for KENALI_APP_ID from its template. The
# home page and the screenshots appear only when there is somewhere real to point to
# (KENALI_HOMEPAGE_URL, KENALI_SCREENSHOTS_URL: a public copy of docs/screenshots). Included by
# the build, or run with cmake -P to try other settings.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()
set(KENALI_METAINFO_LINKS "")
if(KENALI_HOMEPAGE_URL)
  string(APPEND KENALI_METAINFO_LINKS "  <url type=\"homepage\">${KENALI_HOMEPAGE_URL}</url>\n")
endif()
if(KENALI_SCREENSHOTS_URL)
  string(APPEND KENALI_METAINFO_LINKS "  <screenshots>\n")
  foreach(shot "title|default|The title screen"
               "explore||Explore: tap a musical instrument to hear its name"
               "quiz||Quiz: a voice asks for one thing, and the child taps it")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 type)
    list(GET shot 2 caption)
    set(attribute "")
    if(type)
      set(attribute " type=\"${type}\"")
    endif()
    string(APPEND KENALI_METAINFO_LINKS
      "    <screenshot${attribute}>\n"
      "      <caption>${caption}</caption>\n"
      "      <image type=\"source\" width=\"1280\" height=\"800\">"
      "${KENALI_SCREENSHOTS_URL}/${name}.png</image>\n"
      "    </screenshot>\n")
  endforeach()
  string(APPEND KENALI_METAINFO_LINKS "  </screenshots>")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/${KENALI_APP_ID}.metainfo.xml.in ${KENALI_METAINFO} @ONLY)
