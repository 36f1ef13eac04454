// Turns window events into the game's input: presses on the canvas, Back presses, closing.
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

struct GatheredInput {
  std::vector<PixelPoint> presses;  // canvas pixels, in the order they happened
  int backs = 0;
  bool close = false;
  bool redraw = false;  // the window was exposed or changed size
};

class WindowInput {
 public:
  // banner may be null; presses on it are swallowed.
  void handle(const SDL_Event& event, const WindowSize& size, const HouseBanner* banner);
  // Everything gathered since the last call.
  GatheredInput take();

 private:
  void press_at(double pixel_x, double pixel_y, const WindowSize& size, const HouseBanner* banner);

  GatheredInput gathered_;
};

}  // namespace kenali::sdl
