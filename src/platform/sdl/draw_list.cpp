// Pictures at scale 1 are placed on whole pixels, so their texture is copied one to one and
// stays sharp; scaled pictures keep their exact position so that they grow smoothly.
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>

#include "core/real.h"

namespace kenali::sdl {

// Turns the world's pictures, given in world units, into draw commands in window pixels. draw and
// draw_pieces read the scale and centre from the letterbox, drop what could not show, and append
// at most one command per call to commands_, so the list keeps the order of the calls. A command
// holds plain values and is compared field by field with exact floats, so a movement of a fraction
// of a pixel already counts as a change for a scaled picture or a piece.
bool DrawCommand::operator==(const DrawCommand& other) const {
  return picture == other.picture && texture_width == other.texture_width &&
         texture_height == other.texture_height && where.x == other.where.x &&
         where.y == other.where.y && where.w == other.where.w && where.h == other.where.h &&
         alpha == other.alpha && flip == other.flip && pieces == other.pieces;
}

// Halves round away from zero: a picture 101 wide at scale 0.5 gives 50.5, so 51. A tiny picture
// can come out as 0, which draw turns away.
TextureSize texture_size(const Picture& picture, const Letterbox& letterbox) {
  const double scale = letterbox.scale();
  return {static_cast<int>(std::lround(picture.width * scale)),
          static_cast<int>(std::lround(picture.height * scale))};
}

void DrawList::draw(const Picture& picture, double x, double y, double xscale, double yscale,
                    double alpha) {
  if (picture.name.empty() || alpha <= 0 || xscale == 0 || yscale == 0) return;
  const double scale = letterbox_.scale();
  DrawCommand command;
  command.picture = picture.name;
  const TextureSize size = texture_size(picture, letterbox_);
  command.texture_width = size.width;
  command.texture_height = size.height;
  if (command.texture_width < 1 || command.texture_height < 1) return;
  // Clamped before the cast, since more than 255 would not fit a Uint8. An alpha of 0.5 gives
  // 127.5, so 128; 0.001 gives 0 and is dropped next.
  command.alpha = alpha >= 1 ? 255 : static_cast<Uint8>(std::lround(alpha * 255));
  if (command.alpha == 0) return;
  // The signs of the scales live on only here; the sizes below use absolute values, so where never
  // has a negative width or height.
  int flip = SDL_FLIP_NONE;
  if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
  command.flip = static_cast<SDL_RendererFlip>(flip);

  const PixelPoint centre = letterbox_.to_pixels(x, y);
  if (nearly_equal(std::fabs(xscale), 1) && nearly_equal(std::fabs(yscale), 1)) {
    // Width and height are the texture's own, not the scaled product, so nothing is resampled. A
    // texture 5 wide centred at 10.2 starts at 7.7, rounded to 8.
    command.where = {static_cast<float>(std::round(centre.x - command.texture_width / 2.0)),
                     static_cast<float>(std::round(centre.y - command.texture_height / 2.0)),
                     static_cast<float>(command.texture_width),
                     static_cast<float>(command.texture_height)};
  } else {
    const double w = picture.width * scale * std::fabs(xscale);
    const double h = picture.height * scale * std::fabs(yscale);
    command.where = {static_cast<float>(centre.x - w / 2), static_cast<float>(centre.y - h / 2),
                     static_cast<float>(w), static_cast<float>(h)};
  }
  commands_.push_back(std::move(command));
}

// Confetti: every piece at its own scale, unrounded, since pieces move all the time anyway.
void DrawList::draw_pieces(const Picture& picture, const std::vector<Piece>& pieces) {
  if (picture.name.empty() || pieces.empty()) return;
  const double scale = letterbox_.scale();
  DrawCommand command;
  command.picture = picture.name;
  // Rounded as in texture_size, so a picture asks for the same texture whether drawn alone or as
  // pieces.
  command.texture_width = static_cast<int>(std::lround(picture.width * scale));
  command.texture_height = static_cast<int>(std::lround(picture.height * scale));
  if (command.texture_width < 1 || command.texture_height < 1) return;
  float left = 0, top = 0, right = 0, bottom = 0;
  for (const Piece& p : pieces) {
    if (p.alpha <= 0 || p.xscale == 0 || p.yscale == 0) continue;
    DrawnPiece piece;
    piece.alpha = p.alpha >= 1 ? 255 : static_cast<Uint8>(std::lround(p.alpha * 255));
    if (piece.alpha == 0) continue;
    piece.flipped = p.yscale < 0;
    // The tint is packed as 0xRRGGBB, and each cast keeps the low eight bits: 0xFF8000 becomes
    // 255, 128, 0.
    piece.tint = {static_cast<Uint8>(p.tint >> 16), static_cast<Uint8>(p.tint >> 8),
                  static_cast<Uint8>(p.tint), 255};
    const PixelPoint centre = letterbox_.to_pixels(p.x, p.y);
    const double w = picture.width * scale * std::fabs(p.xscale);
    const double h = picture.height * scale * std::fabs(p.yscale);
    piece.where = {static_cast<float>(centre.x - w / 2), static_cast<float>(centre.y - h / 2),
                   static_cast<float>(w), static_cast<float>(h)};
    // The first piece that is kept sets the bounds, which may not be the first of the list.
    // Growing them from the zeros above would stretch the box to the window's corner.
    if (command.pieces.empty()) {
      left = piece.where.x, top = piece.where.y;
      right = left + piece.where.w, bottom = top + piece.where.h;
    } else {
      left = std::min(left, piece.where.x), top = std::min(top, piece.where.y);
      right = std::max(right, piece.where.x + piece.where.w);
      bottom = std::max(bottom, piece.where.y + piece.where.h);
    }
    command.pieces.push_back(piece);
  }
  // A command without pieces would be taken for one plain picture, so a batch with nothing visible
  // adds no command.
  if (command.pieces.empty()) return;
  command.where = {left, top, right - left, bottom - top};
  commands_.push_back(std::move(command));
}

}  // namespace kenali::sdl
