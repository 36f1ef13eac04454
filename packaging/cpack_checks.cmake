# Read by cpack for each package it makes. Without dpkg-shlibdeps CPack would quietly write a
# Debian package that depends on nothing, so it stops instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(KENALI_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT KENALI_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The Debian package's dependencies need dpkg-shlibdeps: "
                        "apt install dpkg-dev (scripts/install-deps test brings it)")
  endif()
endif()
