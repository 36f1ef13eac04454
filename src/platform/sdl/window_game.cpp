// Placeholder until the window lands.
#include "platform/sdl/window_game.h"

#include <cstdio>

namespace kenali::sdl {

// Prints on standard error that there is no window and returns 1, whatever the arguments, which
// are left unnamed.
int run_in_window(const runner::Options&, const std::filesystem::path&,
                  std::vector<runner::ScriptEvent>, std::uint64_t, TraceSink*) {
  std::fprintf(stderr, "kenali: this build has no window yet; run with --headless\n");
  return 1;
}

}  // namespace kenali::sdl
