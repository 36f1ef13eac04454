// Pictures are clipped to the canvas, so that nothing shows on the bars; the banner lies over
// everything, bars included.
#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/picture.h"
#include "platform/sdl/driver_choice.h"
#include "platform/sdl/hand_painting.h"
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

// All the pieces of a batch that reach into area, as one list of triangles on one texture.
void paint_pieces_as_triangles(SDL_Renderer* renderer, const Texture& picture,
                               const DrawCommand& command, const SDL_Rect& area) {
  std::vector<SDL_Vertex> corners;
  std::vector<int> triangles;
  corners.reserve(command.pieces.size() * 4);
  triangles.reserve(command.pieces.size() * 6);
  for (const DrawnPiece& piece : command.pieces) {
    if (!overlaps(piece.where, area)) continue;
    const SDL_Color tint{piece.tint.r, piece.tint.g, piece.tint.b, piece.alpha};
    const float top = piece.flipped ? 1.0f : 0.0f;
    const float bottom = 1.0f - top;
    const SDL_FRect& w = piece.where;
    const int first = static_cast<int>(corners.size());
    corners.push_back({{w.x, w.y}, tint, {0, top}});
    corners.push_back({{w.x + w.w, w.y}, tint, {1, top}});
    corners.push_back({{w.x + w.w, w.y + w.h}, tint, {1, bottom}});
    corners.push_back({{w.x, w.y + w.h}, tint, {0, bottom}});
    for (int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + corner);
  }
  if (triangles.empty()) return;
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(picture.texture, 255);
  SDL_RenderGeometry(renderer, picture.texture, corners.data(), static_cast<int>(corners.size()),
                     triangles.data(), static_cast<int>(triangles.size()));
}

enum class Layer { all, still, pieces };

void paint_pictures(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                    const SDL_Rect& area, bool stand_ins, Layer layer = Layer::all) {
  SDL_RenderSetClipRect(renderer, &area);
  for (const DrawCommand& command : frame.commands()) {
    if (!overlaps(command.where, area)) continue;
    if (layer == Layer::still && !command.pieces.empty()) continue;
    if (layer == Layer::pieces && command.pieces.empty()) continue;
    const Texture picture =
        pictures.get(command.picture, command.texture_width, command.texture_height, stand_ins);
    if (!picture.texture) continue;
    if (!command.pieces.empty()) {
      paint_pieces_as_triangles(renderer, picture, command, area);
      continue;
    }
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

namespace {

// The backdrop's texture, brought up to frame, when it is to be used.
SDL_Texture* backdrop_for(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                          Backdrop* backdrop) {
  if (!backdrop) return nullptr;
  if (!Backdrop::suits(frame)) {
    backdrop->drop();
    return nullptr;
  }
  return backdrop->update(renderer, pictures, frame) ? backdrop->texture() : nullptr;
}

}  // namespace

void paint_still(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame) {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  paint_pictures(renderer, pictures, frame, canvas_rect(frame.letterbox()), false, Layer::still);
}

namespace {

// Copies the backdrop's part under area (whole window pixels), without blending.
void copy_backdrop(SDL_Renderer* renderer, SDL_Texture* backdrop, const SDL_Rect& area) {
  SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, backdrop, &area, &area);
}

// The window's pixels, when the pieces over backdrop are to be painted there by hand.
std::optional<WindowPixels> hand_painted(SDL_Renderer* renderer, const Backdrop& backdrop) {
  if (backdrop.pixels().empty()) return std::nullopt;
  std::optional<WindowPixels> window = window_pixels(renderer);
  if (window && (window->width != backdrop.width() ||
                 static_cast<std::size_t>(window->width) * window->height !=
                     backdrop.pixels().size())) {
    return std::nullopt;
  }
  return window;
}

void copy_backdrop(const Backdrop& backdrop, const WindowPixels& window, const SDL_Rect& area) {
  copy_area(backdrop.pixels().data(), backdrop.width(), window.pixels, window.pitch, area);
}

// The backdrop's parts under all areas in one call: a graphics device's cost is in its calls
// more than in its pixels. Each corner samples the backdrop at its own window pixel, so the copy
// is exact.
void copy_backdrop_parts(SDL_Renderer* renderer, SDL_Texture* backdrop,
                         const std::vector<SDL_Rect>& areas) {
  int width = 0, height = 0;
  if (areas.empty() || SDL_QueryTexture(backdrop, nullptr, nullptr, &width, &height) != 0) return;
  std::vector<SDL_Vertex> corners;
  std::vector<int> triangles;
  corners.reserve(areas.size() * 4);
  triangles.reserve(areas.size() * 6);
  const SDL_Color white{255, 255, 255, 255};
  for (const SDL_Rect& area : areas) {
    const int first = static_cast<int>(corners.size());
    for (const auto& [x, y] : {std::pair{area.x, area.y}, {area.x + area.w, area.y},
                               {area.x + area.w, area.y + area.h}, {area.x, area.y + area.h}}) {
      corners.push_back({{static_cast<float>(x), static_cast<float>(y)},
                         white,
                         {static_cast<float>(x) / width, static_cast<float>(y) / height}});
    }
    for (int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + corner);
  }
  SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(backdrop, 255);
  SDL_SetTextureColorMod(backdrop, 255, 255, 255);
  SDL_RenderGeometry(renderer, backdrop, corners.data(), static_cast<int>(corners.size()),
                     triangles.data(), static_cast<int>(triangles.size()));
}

}  // namespace

void paint_frame(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                 const std::optional<SDL_FRect>& banner, bool stand_ins, Backdrop* backdrop) {
  if (!stand_ins) prepare_pictures(pictures, frame, banner);
  SDL_Texture* still = stand_ins ? nullptr : backdrop_for(renderer, pictures, frame, backdrop);
  SDL_RenderSetClipRect(renderer, nullptr);
  const SDL_Rect canvas = canvas_rect(frame.letterbox());
  const std::optional<WindowPixels> by_hand =
      still ? hand_painted(renderer, *backdrop) : std::nullopt;
  if (by_hand) {
    // The backdrop holds the bars too, so its copy covers the window.
    copy_backdrop(*backdrop, *by_hand, {0, 0, by_hand->width, by_hand->height});
    hand_paint_pieces(renderer, pictures, frame, *by_hand, canvas, {canvas}, backdrop->sprites(),
                      backdrop->keep_under_pieces());
  } else if (still) {
    int w = 0, h = 0;
    SDL_QueryTexture(still, nullptr, nullptr, &w, &h);
    copy_backdrop(renderer, still, {0, 0, w, h});
    paint_pictures(renderer, pictures, frame, canvas, false, Layer::pieces);
  } else {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    paint_pictures(renderer, pictures, frame, canvas, stand_ins);
  }
  if (backdrop && !by_hand) backdrop->forget_under_pieces();
  if (banner) paint_banner(renderer, pictures, *banner, stand_ins);
  pictures.end_pass();
}

namespace {

// Over the last frame painted by hand: what lay under its pieces put back, then the pieces where
// they are now. Where the still pictures changed, or a batch of pieces stayed as it was (and
// lies partly outside the parts), the backdrop goes under whole parts and the pieces are painted
// into those parts only.
void hand_paint_parts(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                      const Damage& damage, Backdrop& backdrop, const WindowPixels& window,
                      const SDL_Rect& canvas) {
  std::vector<SDL_Rect> clips;
  const SavedUnder* under = backdrop.under_pieces();
  if (under && !backdrop.fresh() && damage.batches_inside) {
    put_back(*under, window.pixels);
    clips.push_back(canvas);
  } else {
    for (const SDL_Rect& part : damage.parts) {
      SDL_Rect area;
      if (!SDL_IntersectRect(&part, &canvas, &area)) continue;
      copy_backdrop(backdrop, window, area);
      clips.push_back(area);
    }
    if (damage.batches_inside) clips = {canvas};
  }
  if (damage.batches_inside) {
    hand_paint_pieces(renderer, pictures, frame, window, canvas, clips, backdrop.sprites(),
                      backdrop.keep_under_pieces());
  } else {
    // Pieces painted in parts only: what lies under them is not all from before them.
    SavedUnder unused;
    hand_paint_pieces(renderer, pictures, frame, window, canvas, clips, backdrop.sprites(),
                      unused);
    backdrop.forget_under_pieces();
  }
}

}  // namespace

void paint_parts(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                 const std::optional<SDL_FRect>& banner, const Damage& damage,
                 Backdrop* backdrop) {
  prepare_pictures(pictures, frame, banner);
  SDL_Texture* still = backdrop_for(renderer, pictures, frame, backdrop);
  const SDL_Rect canvas = canvas_rect(frame.letterbox());
  const std::optional<WindowPixels> by_hand =
      still ? hand_painted(renderer, *backdrop) : std::nullopt;
  if (by_hand) {
    hand_paint_parts(renderer, pictures, frame, damage, *backdrop, *by_hand, canvas);
  } else {
    if (backdrop) backdrop->forget_under_pieces();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Every piece lies inside the parts: the backdrop goes under all of them first, then each
    // piece is painted once, whichever parts it spans.
    const bool pieces_at_once = still && damage.batches_inside;
    // A graphics device copies the backdrop under every part in one call.
    const bool backdrop_at_once = pieces_at_once && !is_software_renderer(renderer);
    if (backdrop_at_once) {
      std::vector<SDL_Rect> areas;
      areas.reserve(damage.parts.size());
      for (const SDL_Rect& part : damage.parts) {
        SDL_Rect area;
        if (SDL_IntersectRect(&part, &canvas, &area)) areas.push_back(area);
      }
      copy_backdrop_parts(renderer, still, areas);
    }
    for (const SDL_Rect& part : damage.parts) {
      SDL_Rect area;
      if (backdrop_at_once || !SDL_IntersectRect(&part, &canvas, &area)) continue;
      if (still) {
        copy_backdrop(renderer, still, area);
        if (!pieces_at_once) {
          paint_pictures(renderer, pictures, frame, area, false, Layer::pieces);
        }
      } else {
        // Cleared first: a screen without a background would otherwise keep old pictures.
        SDL_RenderFillRect(renderer, &area);
        paint_pictures(renderer, pictures, frame, area, false);
      }
    }
    if (pieces_at_once) paint_pictures(renderer, pictures, frame, canvas, false, Layer::pieces);
  }
  if (banner) {
    for (const SDL_Rect& part : damage.parts) {
      if (!overlaps(*banner, part)) continue;
      SDL_RenderSetClipRect(renderer, &part);
      paint_banner(renderer, pictures, *banner);
      SDL_RenderSetClipRect(renderer, nullptr);
    }
  }
  pictures.end_pass();
}

}  // namespace kenali::sdl
