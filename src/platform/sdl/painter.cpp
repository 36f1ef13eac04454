// Pictures are clipped to the canvas, so that nothing shows on the bars; the banner lies over
// everything, bars included.
#include "platform/sdl/painter.h"

#include <cmath>

#include "core/picture.h"
#include "platform/sdl/house_banner.h"

namespace kenali::sdl {
namespace {

SDL_Rect canvas_rect(const Letterbox& letterbox) {
  const auto round = [](double v) { return static_cast<int>(std::lround(v)); };
  return {round(letterbox.left()), round(letterbox.top()), round(kCanvasWidth * letterbox.scale()),
          round(kCanvasHeight * letterbox.scale())};
}

bool overlaps(const SDL_FRect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void paint_pictures(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                    const SDL_Rect& area, bool stand_ins) {
  SDL_RenderSetClipRect(renderer, &area);
  for (const DrawCommand& command : frame.commands()) {
    if (!overlaps(command.where, area)) continue;
    const Texture picture =
        pictures.get(command.picture, command.texture_width, command.texture_height, stand_ins);
    if (!picture.texture) continue;
    const bool blend = !picture.opaque || command.alpha < 255;
    SDL_SetTextureBlendMode(picture.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(picture.texture, command.alpha);
    if (command.flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(renderer, picture.texture, nullptr, &command.where);
    } else {
      SDL_RenderCopyExF(renderer, picture.texture, nullptr, &command.where, 0, nullptr,
                        command.flip);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

// Rasterizes what is new in this frame side by side, before painting needs it one by one.
void prepare_pictures(PictureCache& pictures, const DrawList& frame,
                      const std::optional<SDL_FRect>& banner) {
  const std::vector<PictureSize> wanted = keep_pictures(pictures, frame, banner);
  if (!wanted.empty()) pictures.prepare(wanted);
}

}  // namespace

std::vector<PictureSize> keep_pictures(PictureCache& pictures, const DrawList& frame,
                                       const std::optional<SDL_FRect>& banner) {
  std::vector<PictureSize> missing;
  for (const DrawCommand& command : frame.commands()) {
    const PictureSize size{command.picture, command.texture_width, command.texture_height};
    if (!pictures.keep(size)) missing.push_back(size);
  }
  if (banner && !pictures.keep(banner_picture_size(*banner))) {
    missing.push_back(banner_picture_size(*banner));
  }
  return missing;
}

void paint_frame(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                 const std::optional<SDL_FRect>& banner, bool stand_ins) {
  if (!stand_ins) prepare_pictures(pictures, frame, banner);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  paint_pictures(renderer, pictures, frame, canvas_rect(frame.letterbox()), stand_ins);
  if (banner) paint_banner(renderer, pictures, *banner, stand_ins);
  pictures.end_pass();
}

void paint_parts(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                 const std::optional<SDL_FRect>& banner, const std::vector<SDL_Rect>& parts) {
  prepare_pictures(pictures, frame, banner);
  const SDL_Rect canvas = canvas_rect(frame.letterbox());
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (const SDL_Rect& part : parts) {
    SDL_Rect area;
    if (SDL_IntersectRect(&part, &canvas, &area)) {
      // Cleared first: a screen without a background would otherwise keep old pictures.
      SDL_RenderFillRect(renderer, &area);
      paint_pictures(renderer, pictures, frame, area, false);
    }
    if (banner && overlaps(*banner, part)) {
      SDL_RenderSetClipRect(renderer, &part);
      paint_banner(renderer, pictures, *banner);
      SDL_RenderSetClipRect(renderer, nullptr);
    }
  }
  pictures.end_pass();
}

}  // namespace kenali::sdl
