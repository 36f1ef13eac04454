// The 1280x800 canvas fitted whole into a window's pixels, centred, with bars on the spare sides.
#pragma once

namespace kenali::sdl {

struct PixelPoint {
  double x;
  double y;
};

class Letterbox {
 public:
  Letterbox() : Letterbox(1, 1) {}
  Letterbox(int pixel_width, int pixel_height);

  // Window pixels per canvas pixel.
  double scale() const { return scale_; }
  double left() const { return left_; }
  double top() const { return top_; }
  int pixel_width() const { return pixel_width_; }
  int pixel_height() const { return pixel_height_; }

  PixelPoint to_pixels(double canvas_x, double canvas_y) const;
  PixelPoint to_canvas(double pixel_x, double pixel_y) const;

 private:
  int pixel_width_;
  int pixel_height_;
  double scale_;
  double left_;
  double top_;
};

}  // namespace kenali::sdl
