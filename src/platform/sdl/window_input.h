// Turns window events into the game's input: presses, moves and releases on the canvas, Back
// presses, closing.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/letterbox.h"

namespace kenali::sdl {

class HouseBanner;

// The window's size in SDL's window units and in pixels (more pixels on dense displays).
struct WindowSize {
  int width = 1;
  int height = 1;
  int pixel_width = 1;
  int pixel_height = 1;
};

// The one finger (or the left mouse button): down, moving while down, up.
struct PointerEvent {
  enum class Kind { press, move, release };
  Kind kind;
  PixelPoint at;  // canvas pixels; unused for a release
};

struct GatheredInput {
  std::vector<PointerEvent> pointer;  // in the order they happened
  int backs = 0;
  bool close = false;
  bool redraw = false;  // the window was exposed or changed size
};

// The mouse and the first finger down both drive the one finger of the game: whichever came
// down last is followed until it lifts; the others' moves and lifts are not its.
class WindowInput {
 public:
  // banner may be null; presses on it are swallowed.
  void handle(const SDL_Event& event, const WindowSize& size, const HouseBanner* banner);
  // Everything gathered since the last call.
  GatheredInput take();

 private:
  enum class Source { none, mouse, finger };
  void press_at(double pixel_x, double pixel_y, const WindowSize& size, const HouseBanner* banner,
                Source source, SDL_FingerID finger);
  void move_to(double pixel_x, double pixel_y, const WindowSize& size);
  void lift();

  GatheredInput gathered_;
  Source down_ = Source::none;
  SDL_FingerID finger_ = 0;
};

}  // namespace kenali::sdl
