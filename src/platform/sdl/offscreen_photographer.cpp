// Placeholder until offscreen drawing lands.
#include "platform/sdl/offscreen_photographer.h"

#include <cstdio>

namespace kenali::sdl {

// Prints a message to stderr and returns null whatever the arguments, so a caller must be ready to
// go without a photographer.
std::unique_ptr<runner::Photographer> make_offscreen_photographer(const std::filesystem::path&,
                                                                  int, int) {
  std::fprintf(stderr, "kenali: this build cannot take screenshots yet\n");
  return nullptr;
}

}  // namespace kenali::sdl
