// What one frame shows, in window pixels: the world's pictures in drawing order.
// Two frames with equal lists look the same, so an unchanged frame need not be drawn again.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "core/renderer.h"
#include "platform/sdl/letterbox.h"

namespace kenali::sdl {

// One of many copies of a picture drawn in one go.
struct DrawnPiece {
  SDL_FRect where{};
  Uint8 alpha = 255;
  bool flipped = false;  // upside down
  SDL_Color tint{255, 255, 255, 255};
  bool operator==(const DrawnPiece& other) const {
    return where.x == other.where.x && where.y == other.where.y && where.w == other.where.w &&
           where.h == other.where.h && alpha == other.alpha && flipped == other.flipped &&
           tint.r == other.tint.r && tint.g == other.tint.g && tint.b == other.tint.b;
  }
};

struct DrawCommand {
  std::string picture;
  int texture_width = 0;  // the picture's pixel size at scale 1, which its texture is made at
  int texture_height = 0;
  SDL_FRect where{};
  Uint8 alpha = 255;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  // When not empty, the command draws these copies of the picture, and where is their bounds.
  std::vector<DrawnPiece> pieces;

  bool operator==(const DrawCommand& other) const;
};

struct TextureSize {
  int width;
  int height;
};

// The pixel size a picture's texture is made at, at this letterbox's scale.
TextureSize texture_size(const Picture& picture, const Letterbox& letterbox);

class DrawList final : public Renderer {
 public:
  explicit DrawList(const Letterbox& letterbox) : letterbox_(letterbox) {}
  void draw(const Picture& picture, double x, double y, double xscale, double yscale,
            double alpha) override;
  void draw_pieces(const Picture& picture, const std::vector<Piece>& pieces) override;

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::vector<DrawCommand> take_commands() { return std::move(commands_); }
  const Letterbox& letterbox() const { return letterbox_; }

 private:
  Letterbox letterbox_;
  std::vector<DrawCommand> commands_;
};

}  // namespace kenali::sdl
