// Drawing: the core hands each visible picture, in back-to-front order, to a renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/picture.h"

namespace kenali {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // x, y is the picture's centre, which is also the point it scales about.
  virtual void draw(const Picture& picture, double x, double y, double xscale, double yscale,
                    double alpha) = 0;

  struct Piece {
    double x, y, xscale, yscale, alpha;
    std::uint32_t tint = 0xFFFFFF;  // 0xRRGGBB the picture is multiplied by
  };
  // Many pieces of one picture, in drawing order; a renderer may draw them in one go.
  virtual void draw_pieces(const Picture& picture, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) draw(picture, p.x, p.y, p.xscale, p.yscale, p.alpha);
  }
};

}  // namespace kenali
