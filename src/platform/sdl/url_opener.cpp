// A page that cannot be opened is only a warning: the game goes on.
#include "platform/sdl/url_opener.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace kenali::sdl {

void SystemAddresses::open(std::string_view address) {
  const std::string text(address);
  if (SDL_OpenURL(text.c_str()) != 0) {
    std::fprintf(stderr, "kenali: cannot open '%s' (%s)\n", text.c_str(), SDL_GetError());
  }
}

}  // namespace kenali::sdl
