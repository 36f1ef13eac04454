// Pieces are placed as the renderer would place their sprites: on whole pixels, centred where
// they are drawn, at their opacity in sixteenths.
#include "platform/sdl/hand_painting.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/driver_choice.h"

namespace kenali::sdl {
namespace {

// Blends batches of pieces directly into the window surface's pixels when SDL's software renderer
// draws there. window_pixels gives access to those pixels only if hand_paintable_window accepts
// the surface and the renderer is drawing to the window at the same size. hand_paint_pieces then
// goes through the frame's commands in order, skips those without pieces, gets a sprite for each
// visible piece and blends it within every clip it touches.
constexpr int kOpacitySteps = 16;
// How many pieces ahead their memory is asked for.
constexpr std::size_t kAhead = 4;

// left and top are the sprite's corner and may lie outside the canvas; only box is cut to it. The
// image is borrowed from the sprites and must stay valid until the whole command is blended.
struct Placed {
  const PieceImage* image;
  int left;
  int top;
  SDL_Rect box;  // the part of its pixels that show, within the canvas
};

// Boxes that merely share an edge do not overlap, as the comparisons are strict.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool overlaps(const SDL_FRect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

SDL_Surface* hand_paintable_window(SDL_Renderer* renderer) {
  if (!is_software_renderer(renderer)) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  // Rows are stepped through as 32-bit pixels, so the pitch must be a multiple of 4 bytes and the
  // memory reachable without locking.
  if (!surface || SDL_MUSTLOCK(surface) || !surface->pixels || surface->pitch % 4 != 0) {
    return nullptr;
  }
  const SDL_PixelFormat& f = *surface->format;
  const bool argb = f.BytesPerPixel == 4 && f.Rmask == 0xFF0000 && f.Gmask == 0xFF00 &&
                    f.Bmask == 0xFF && (f.Amask == 0 || f.Amask == 0xFF000000u);
  return argb ? surface : nullptr;
}

std::optional<WindowPixels> window_pixels(SDL_Renderer* renderer) {
  // With a render target set, drawing goes to that texture and not to the window.
  if (SDL_GetRenderTarget(renderer)) return std::nullopt;
  SDL_Surface* surface = hand_paintable_window(renderer);
  int width = 0, height = 0;
  if (!surface || SDL_GetRendererOutputSize(renderer, &width, &height) != 0 ||
      width != surface->w || height != surface->h) {
    return std::nullopt;
  }
  // Batched drawing may still be waiting in the renderer. It has to reach the pixels first, or it
  // would later land on top of the pieces.
  SDL_RenderFlush(renderer);
  return WindowPixels{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, width,
                      height, surface->format->format};
}

void hand_paint_pieces(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame,
                       const WindowPixels& window, const SDL_Rect& canvas,
                       const std::vector<SDL_Rect>& clips, PieceSprites& sprites,
                       SavedUnder& saved) {
  SDL_Rect inside;
  const SDL_Rect whole{0, 0, window.width, window.height};
  if (!SDL_IntersectRect(&canvas, &whole, &inside)) return;
  std::vector<Placed> placed;
  for (const DrawCommand& command : frame.commands()) {
    if (command.pieces.empty() || !overlaps(command.where, inside)) continue;
    const Texture picture = pictures.get(command.picture, command.texture_width,
                                         command.texture_height, false);
    if (!picture.texture) continue;
    sprites.use(command.picture, command.texture_width, command.texture_height);
    // Placed first, all of them (which makes the sprites not made yet), then blended, each
    // piece's memory asked for a few pieces ahead.
    placed.clear();
    for (const DrawnPiece& piece : command.pieces) {
      if (!overlaps(piece.where, inside)) continue;
      // Opacity in steps of a sixteenth, made into the sprite.
      const int steps = (piece.alpha * kOpacitySteps + 127) / 255;
      if (steps == 0) continue;
      const SDL_Color tint{piece.tint.r, piece.tint.g, piece.tint.b,
                           static_cast<Uint8>(steps * 255 / kOpacitySteps)};
      const SDL_FRect& w = piece.where;
      // A piece thinner than half a pixel still gets one pixel.
      const int width = std::max(1, static_cast<int>(std::lround(w.w)));
      const int height = std::max(1, static_cast<int>(std::lround(w.h)));
      const PieceImage* image =
          sprites.sprite(renderer, picture.texture, tint, width, height, piece.flipped);
      if (!image || image->empty()) continue;
      // Rounding the size must not shift the centre: a piece at 10.4 and 4.6 wide becomes 5 wide,
      // its centre 12.7 less 2.5 is 10.2, so it starts at 10.
      const int left = static_cast<int>(std::lround(w.x + w.w / 2 - width / 2.0));
      const int top = static_cast<int>(std::lround(w.y + w.h / 2 - height / 2.0));
      // The image's box is relative to the sprite's corner, so it is moved there before being cut
      // to the canvas.
      const SDL_Rect box{left + image->box.x, top + image->box.y, image->box.w, image->box.h};
      SDL_Rect shown;
      if (!SDL_IntersectRect(&box, &inside, &shown)) continue;
      placed.push_back({image, left, top, shown});
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
      // The last four pieces have no successor this far ahead, so nothing is fetched for them.
      if (i + kAhead < placed.size()) {
        const Placed& next = placed[i + kAhead];
        prefetch_piece(*next.image, window.pixels, window.pitch, next.left, next.top);
      }
      const Placed& piece = placed[i];
      for (const SDL_Rect& clip : clips) {
        SDL_Rect area;
        // A piece lying across two clips is blended once for each, limited to the area they share
        // with it.
        if (overlaps(piece.box, clip) && SDL_IntersectRect(&piece.box, &clip, &area)) {
          blend_piece(*piece.image, window.pixels, window.pitch, piece.left, piece.top, area,
                      &saved);
        }
      }
    }
  }
}

}  // namespace kenali::sdl
