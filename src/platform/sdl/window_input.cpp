// A finger also makes SDL synthesize mouse events; those are dropped so a touch counts once.
#include "platform/sdl/window_input.h"

#include <utility>

#include "platform/sdl/house_banner.h"

namespace kenali::sdl {

void WindowInput::press_at(double pixel_x, double pixel_y, const WindowSize& size,
                           const HouseBanner* banner, Source source, SDL_FingerID finger) {
  if (banner && banner->covers(pixel_x, pixel_y)) return;
  gathered_.pointer.push_back(
      {PointerEvent::Kind::press,
       Letterbox(size.pixel_width, size.pixel_height).to_canvas(pixel_x, pixel_y)});
  down_ = source;
  finger_ = finger;
}

// Only where the finger is at the end of a frame's moves matters, so a run of moves keeps its
// last.
void WindowInput::move_to(double pixel_x, double pixel_y, const WindowSize& size) {
  const PixelPoint at = Letterbox(size.pixel_width, size.pixel_height).to_canvas(pixel_x, pixel_y);
  if (!gathered_.pointer.empty() && gathered_.pointer.back().kind == PointerEvent::Kind::move) {
    gathered_.pointer.back().at = at;
  } else {
    gathered_.pointer.push_back({PointerEvent::Kind::move, at});
  }
}

void WindowInput::lift() {
  if (down_ == Source::none) return;
  gathered_.pointer.push_back({PointerEvent::Kind::release, {0, 0}});
  down_ = Source::none;
}

void WindowInput::handle(const SDL_Event& event, const WindowSize& size,
                         const HouseBanner* banner) {
  // Mouse positions are in window units; the canvas is laid out in pixels.
  const double mouse_x = static_cast<double>(size.pixel_width) / size.width;
  const double mouse_y = static_cast<double>(size.pixel_height) / size.height;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
        break;
      }
      press_at(event.button.x * mouse_x, event.button.y * mouse_y, size, banner, Source::mouse, 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
          down_ == Source::mouse) {
        lift();
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && down_ == Source::mouse) {
        move_to(event.motion.x * mouse_x, event.motion.y * mouse_y, size);
      }
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      press_at(event.tfinger.x * size.pixel_width, event.tfinger.y * size.pixel_height, size,
               banner, Source::finger, event.tfinger.fingerId);
      break;
    case SDL_FINGERUP:
      if (down_ == Source::finger && event.tfinger.fingerId == finger_) lift();
      break;
    case SDL_FINGERMOTION:
      if (down_ == Source::finger && event.tfinger.fingerId == finger_) {
        move_to(event.tfinger.x * size.pixel_width, event.tfinger.y * size.pixel_height, size);
      }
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
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The button or finger may come up where the window cannot see it.
          lift();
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
