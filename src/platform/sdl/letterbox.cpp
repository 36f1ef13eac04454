// The bars are split evenly, so the canvas stays centred in odd-sized windows too.
#include "platform/sdl/letterbox.h"

#include <algorithm>

#include "core/picture.h"

namespace kenali::sdl {

Letterbox::Letterbox(int pixel_width, int pixel_height)
    : pixel_width_(std::max(1, pixel_width)), pixel_height_(std::max(1, pixel_height)) {
  scale_ = std::min(pixel_width_ / kCanvasWidth, pixel_height_ / kCanvasHeight);
  left_ = (pixel_width_ - kCanvasWidth * scale_) / 2;
  top_ = (pixel_height_ - kCanvasHeight * scale_) / 2;
}

PixelPoint Letterbox::to_pixels(double canvas_x, double canvas_y) const {
  return {left_ + canvas_x * scale_, top_ + canvas_y * scale_};
}

PixelPoint Letterbox::to_canvas(double pixel_x, double pixel_y) const {
  return {(pixel_x - left_) / scale_, (pixel_y - top_) / scale_};
}

}  // namespace kenali::sdl
