// Paints frames into an SDL renderer: bars, the world's pictures on the canvas, the banner.
// The window and the offscreen photographer both paint through here, so both look the same.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/sdl/backdrop.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_cache.h"

namespace kenali::sdl {

// banner: where the house banner stands, in window pixels, when one is shown. With a backdrop,
// a frame with confetti is painted as the backdrop's copy and the pieces over it.
void paint_frame(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                 const std::optional<SDL_FRect>& banner, bool stand_ins = false,
                 Backdrop* backdrop = nullptr);

// Marks the frame's pictures as still on screen, without painting; returns those not made yet.
std::vector<PictureSize> keep_pictures(PictureCache& pictures, const DrawList& frame,
                                       const std::optional<SDL_FRect>& banner);

// Paints only the damaged parts of frame, over the previous frame still held by the renderer.
void paint_parts(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                 const std::optional<SDL_FRect>& banner, const Damage& damage,
                 Backdrop* backdrop = nullptr);

// Paints the still pictures of frame (all but its pieces) over the whole canvas.
void paint_still(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame);

}  // namespace kenali::sdl
