// Drawing: the core hands each visible picture, in back-to-front order, to a renderer.
#pragma once

#include "core/picture.h"

namespace kenali {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // x, y is the picture's centre, which is also the point it scales about.
  virtual void draw(const Picture& picture, double x, double y, double xscale, double yscale,
                    double alpha) = 0;
};

}  // namespace kenali
