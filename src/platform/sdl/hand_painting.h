// Confetti painted by hand: when SDL's software renderer draws straight into a window of 32-bit
// pixels, the backdrop is copied and the pieces blended there directly, only where they are.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/piece_sprites.h"

namespace kenali::sdl {

struct WindowPixels {
  std::uint32_t* pixels;
  int pitch;  // in pixels
  int width;
  int height;
  Uint32 format;
};

// The window's surface when renderer is SDL's software renderer drawing into it and the
// layout of its pixels is one the pieces can be blended into by hand; null otherwise.
SDL_Surface* hand_paintable_window(SDL_Renderer* renderer);

// The pixels renderer draws into, when it is SDL's software renderer drawing into its window
// and their layout is one the pieces can be blended into by hand. What the renderer was asked
// to draw before is drawn first.
std::optional<WindowPixels> window_pixels(SDL_Renderer* renderer);

// Paints frame's batches of pieces into window, each piece clipped to each of clips it reaches
// (within canvas), and keeps in saved what lay under the pixels it painted.
void hand_paint_pieces(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                       const WindowPixels& window, const SDL_Rect& canvas,
                       const std::vector<SDL_Rect>& clips, PieceSprites& sprites,
                       SavedUnder& saved);

}  // namespace kenali::sdl
