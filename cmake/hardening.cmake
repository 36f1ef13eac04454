# Optimised native builds are hardened the way Debian builds its packages: the C library's
# checked variants of copying functions, and every symbol bound at start-up so that the
# relocations can be made read-only. Sanitizer builds check more than this on their own.
if(CMAKE_BUILD_TYPE MATCHES "^Rel" AND NOT KENALI_SANITIZE AND NOT EMSCRIPTEN)
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
