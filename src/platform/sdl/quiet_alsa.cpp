// The library is looked up at run time, as SDL itself does, so the game does not link ALSA.
#include "platform/sdl/quiet_alsa.h"

#include <SDL.h>

namespace kenali::sdl {
namespace {

#if defined(__linux__) && !defined(__ANDROID__)
void say_nothing(const char*, int, const char*, int, const char*, ...) {}
#endif

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);

}  // namespace

QuietAlsa::QuietAlsa() {
#if defined(__linux__) && !defined(__ANDROID__)
  library_ = SDL_LoadObject("libasound.so.2");
  if (!library_) {
    SDL_ClearError();
    return;
  }
  set_handler_ = SDL_LoadFunction(library_, "snd_lib_error_set_handler");
  if (set_handler_) reinterpret_cast<SetHandler>(set_handler_)(say_nothing);
#endif
}

QuietAlsa::~QuietAlsa() {
  if (set_handler_) reinterpret_cast<SetHandler>(set_handler_)(nullptr);  // ALSA's own again
  if (library_) SDL_UnloadObject(library_);
}

}  // namespace kenali::sdl
