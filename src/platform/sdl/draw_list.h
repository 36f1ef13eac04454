// What one frame shows, in window pixels: the world's pictures in drawing order.
// Two frames with equal lists look the same, so an unchanged frame need not be drawn again.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "core/renderer.h"
#include "platform/sdl/letterbox.h"

namespace kenali::sdl {

struct DrawCommand {
  std::string picture;
  int texture_width = 0;  // the picture's pixel size at scale 1, which its texture is made at
  int texture_height = 0;
  SDL_FRect where{};
  Uint8 alpha = 255;
  SDL_RendererFlip flip = SDL_FLIP_NONE;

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

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::vector<DrawCommand> take_commands() { return std::move(commands_); }
  const Letterbox& letterbox() const { return letterbox_; }

 private:
  Letterbox letterbox_;
  std::vector<DrawCommand> commands_;
};

}  // namespace kenali::sdl
