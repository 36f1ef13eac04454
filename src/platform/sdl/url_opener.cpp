// A page that cannot be opened is only a warning: the game goes on.
#include "platform/sdl/url_opener.h"

#include <SDL.h>

#include <string>

#include "platform/headless/standard_error.h"

namespace kenali::sdl {

void SystemAddresses::open(std::string_view address) {
  const std::string text(address);
  if (SDL_OpenURL(text.c_str()) != 0) {
    headless::put_user_message("cannot open '" + text + "' (" + SDL_GetError() + ")");
  }
}

}  // namespace kenali::sdl
