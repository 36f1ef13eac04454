# Sanitizer builds (KENALI_SANITIZE): AddressSanitizer with LeakSanitizer, and
# UndefinedBehaviorSanitizer, on every target. Any report stops the program with a failure, so
# a test that provokes one fails.
#
# Built with clang, the code also carries libFuzzer's coverage hooks and KENALI_FUZZERS is set,
# so the fuzzers in tests/fuzz are built alongside.
option(KENALI_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UBSan" OFF)
set(KENALI_FUZZERS OFF)

if(KENALI_SANITIZE)
  set(kenali_sanitize_flags
      -fsanitize=address,undefined
      -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${kenali_sanitize_flags})
  add_link_options(${kenali_sanitize_flags})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(KENALI_FUZZERS ON)
  endif()
endif()
