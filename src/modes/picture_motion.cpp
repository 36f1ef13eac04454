// Bounce and shake, as functions of the frame: a damped swing that ends at rest.
#include "modes/picture_motion.h"

#include <cmath>

#include "core/degree_trig.h"

namespace kenali {
namespace {

// The bounce squashes first (wider, lower), stretches, and settles over two swings.
constexpr double kSquash = 0.2;
constexpr double kBounceSwingFrames = 5.5;
// The shake goes twice to each side, 12 pixels at first, less each time.
constexpr double kShakePixels = 12;
constexpr double kShakeSwingFrames = 6;

double fading(int frame) { return 1.0 - static_cast<double>(frame) / kMotionFrames; }

// The same on every platform: sqrt is exact where pow need not be.
double fading_faster(int frame) { return fading(frame) * std::sqrt(fading(frame)); }

}  // namespace

void PictureMotion::start(Kind kind, Instance& picture) {
  kind_ = kind;
  frame_ = 1;
  apply(picture);
}

void PictureMotion::advance(Instance& picture) {
  if (kind_ == Kind::none) return;
  ++frame_;
  apply(picture);
  if (frame_ >= kMotionFrames) kind_ = Kind::none;
}

void PictureMotion::apply(Instance& picture) const {
  picture.xscale = 1;
  picture.yscale = 1;
  picture.offset_x = 0;
  if (frame_ >= kMotionFrames) return;
  if (kind_ == Kind::bounce) {
    const double squash =
        kSquash * fading_faster(frame_) * cos_degrees(360.0 * (frame_ - 1) / kBounceSwingFrames);
    picture.xscale = 1 + squash;
    picture.yscale = 1 - squash;
  } else if (kind_ == Kind::shake) {
    picture.offset_x =
        kShakePixels * fading(frame_ - 1) * sin_degrees(360.0 * frame_ / kShakeSwingFrames);
  }
}

}  // namespace kenali
