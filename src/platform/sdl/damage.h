// Which parts of the window can look different between two frames, as a few rectangles.
// When the window keeps what was drawn (the software renderer), only those parts are painted
// and sent to the screen, so a few moving pictures cost little.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/sdl/draw_list.h"

namespace kenali::sdl {

struct Damage {
  bool everything = false;
  std::vector<SDL_Rect> parts;  // window pixels, when not everything; empty: nothing changed
  // Every batch of pieces in the new frame changed, so each of its pieces lies inside the parts
  // and can be painted unclipped by them.
  bool batches_inside = false;
};

// Pictures are compared by value; a picture that stays, in the same drawing order, costs
// nothing. One that appears, disappears or changes places in the drawing order damages its box.
Damage damage_between(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after,
                      int pixel_width, int pixel_height);

}  // namespace kenali::sdl
