# Install rules and packaging.
#
# Layout under any prefix (the game finds share/kenali/assets from the folder it runs in):
#   games/kenali                                   (KENALI_INSTALL_BINDIR)
#   share/kenali/assets/{pictures,sounds}
#   share/applications/id.kenali.Kenali.desktop
#   share/metainfo/id.kenali.Kenali.metainfo.xml
#   share/icons/hicolor/{scalable,48x48,...}/apps/id.kenali.Kenali.{svg,png}
#   share/man/man6/kenali.6.gz
#   share/doc/kenali/{copyright,changelog.Debian.gz}
set(KENALI_APP_ID id.kenali.Kenali)
set(KENALI_INSTALL_BINDIR games CACHE STRING
    "Folder for the kenali program under the prefix: games (Debian) or bin")
set(KENALI_HOMEPAGE_URL "" CACHE STRING "The project's public home page, for the AppStream data")
set(KENALI_SCREENSHOTS_URL "" CACHE STRING
    "Public address of a copy of docs/screenshots, for the AppStream data (none: no screenshots)")
set(KENALI_PACKAGE_CONTACT "The Kenali developers <kenali@example.invalid>" CACHE STRING
    "The Debian package's Maintainer field, as Name <address>")
if(KENALI_PACKAGE_CONTACT STREQUAL "The Kenali developers")  # an older build tree's default
  set(KENALI_PACKAGE_CONTACT "The Kenali developers <kenali@example.invalid>" CACHE STRING
      "The Debian package's Maintainer field, as Name <address>" FORCE)
endif()
if(NOT KENALI_PACKAGE_CONTACT MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "KENALI_PACKAGE_CONTACT must be Name <address>, "
                      "not '${KENALI_PACKAGE_CONTACT}'")
endif()
set(KENALI_DEBIAN_RELEASE 1)  # the package's own revision of this version

# The game looks for ../share/kenali/assets from its own folder, so that folder is one level deep.
if(NOT KENALI_INSTALL_BINDIR MATCHES "^[A-Za-z0-9_.-]+$" OR KENALI_INSTALL_BINDIR MATCHES "^\\.\\.?$")
  message(FATAL_ERROR "KENALI_INSTALL_BINDIR must be one folder name, such as games or bin")
endif()

set(packaging_in ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# The program and what it reads. A stripped program (cmake --install --strip, and the package)
# also loses the compilers' version notes, which only take room.
install(TARGETS kenali RUNTIME DESTINATION ${KENALI_INSTALL_BINDIR})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KENALI_INSTALL_BINDIR}/kenali\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/pictures ${PROJECT_SOURCE_DIR}/assets/sounds
        DESTINATION share/kenali/assets)

# Icons: the scalable picture, and PNGs rendered from it the way the game renders pictures.
add_executable(render_png ${PROJECT_SOURCE_DIR}/tools/render_png.cpp)
target_link_libraries(render_png PRIVATE PkgConfig::SDL2)
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/pictures/ui/icon.svg)
set(icon_pngs)
foreach(size 48 64 128 256)
  set(png ${packaging_out}/icons/${size}x${size}/${KENALI_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
    COMMAND render_png ${icon_svg} ${size} ${png}
    DEPENDS render_png ${icon_svg}
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${KENALI_APP_ID}.svg)

# The manual page, compressed as Debian wants it (-n: no name or time inside, so builds repeat).
set(man_page ${packaging_out}/kenali.6.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND gzip -9 -n -c ${packaging_in}/kenali.6 > ${man_page}
  DEPENDS ${packaging_in}/kenali.6
  COMMENT "Compressing the manual page")
install(FILES ${man_page} DESTINATION share/man/man6)

# The copyright file, and the package's changelog, whose newest entry is this version.
file(STRINGS ${packaging_in}/changelog.Debian changelog_top LIMIT_COUNT 1)
set(package_version ${PROJECT_VERSION}-${KENALI_DEBIAN_RELEASE})
if(NOT changelog_top MATCHES "^kenali \\(${package_version}\\) ")
  message(FATAL_ERROR "packaging/changelog.Debian must begin with an entry for ${package_version}")
endif()
set(changelog ${packaging_out}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9 -n -c ${packaging_in}/changelog.Debian > ${changelog}
  DEPENDS ${packaging_in}/changelog.Debian
  COMMENT "Compressing the package's changelog")
install(FILES ${packaging_in}/copyright ${changelog} DESTINATION share/doc/kenali)

add_custom_target(kenali_packaging ALL DEPENDS ${icon_pngs} ${man_page} ${changelog})

# AppStream data.
set(KENALI_METAINFO ${packaging_out}/${KENALI_APP_ID}.metainfo.xml)
include(${packaging_in}/write_metainfo.cmake)
install(FILES ${KENALI_METAINFO} DESTINATION share/metainfo)

# The desktop entry names the program by its full installed path, which is known only when
# installing (cmake --install --prefix, or the package's /usr); DESTDIR is not part of it.
# It is written straight into place, so that two installs at once never share a file.
install(CODE "
  set(KENALI_APP_ID ${KENALI_APP_ID})
  set(KENALI_EXEC \"\${CMAKE_INSTALL_PREFIX}/${KENALI_INSTALL_BINDIR}/kenali\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${KENALI_APP_ID}.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${packaging_in}/${KENALI_APP_ID}.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")

# The Debian package. CPACK_SET_DESTDIR keeps the install prefix /usr while packaging, so the
# desktop entry says /usr/games/kenali, not the staging folder.
set(CPACK_PACKAGE_NAME kenali)
set(CPACK_PACKAGE_VENDOR "The Kenali developers")
set(CPACK_PACKAGE_CONTACT "${KENALI_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KENALI_DEBIAN_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-and-voice learning game in Indonesian or English for young children")
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # exactly the libraries the program links: SDL2 and C++
set(CPACK_PROJECT_CONFIG_FILE ${packaging_in}/cpack_checks.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(KENALI_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KENALI_HOMEPAGE_URL}")
endif()
set(CPACK_PACKAGE_DESCRIPTION [[
A child sees pictures of everyday things (sports equipment, musical
instruments, electronic appliances, body parts, sea animals and flowers),
taps one to hear its name, watches a presentation that names them one by
one, or plays a quiz: a voice asks for one thing and the child taps its
picture. There is no text on the screen. The voice speaks Indonesian or
English; a button on the title screen switches.

The title screen links to the store pages of the maker's other apps, and a
banner for them is shown during play.]])
include(CPack)
