// A finger also makes SDL synthesize a mouse press; those are dropped so a touch counts once.
#include "platform/sdl/window_input.h"

#include <utility>

#include "platform/sdl/house_banner.h"

namespace kenali::sdl {

void WindowInput::press_at(double pixel_x, double pixel_y, const WindowSize& size,
                           const HouseBanner* banner) {
  if (banner && banner->covers(pixel_x, pixel_y)) return;
  gathered_.presses.push_back(
      Letterbox(size.pixel_width, size.pixel_height).to_canvas(pixel_x, pixel_y));
}

void WindowInput::handle(const SDL_Event& event, const WindowSize& size,
                         const HouseBanner* banner) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        break;
      }
      // Mouse positions are in window units; the canvas is laid out in pixels.
      press_at(static_cast<double>(event.button.x) * size.pixel_width / size.width,
               static_cast<double>(event.button.y) * size.pixel_height / size.height, size, banner);
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      press_at(event.tfinger.x * size.pixel_width, event.tfinger.y * size.pixel_height, size,
               banner);
      break;
    case SDL_KEYDOWN:
      // Escape too: on a desktop it is the key people try first to go back.
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_BACKSPACE || event.key.keysym.sym == SDLK_ESCAPE ||
          event.key.keysym.sym == SDLK_AC_BACK) {
        ++gathered_.backs;
      }
      break;
    case SDL_QUIT:
      gathered_.close = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          gathered_.close = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          gathered_.redraw = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

GatheredInput WindowInput::take() { return std::exchange(gathered_, {}); }

}  // namespace kenali::sdl
