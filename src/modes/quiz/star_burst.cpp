// Stars: out from the picture's middle, slowing down; full for half their life, then fading.
#include "modes/quiz/star_burst.h"

#include <algorithm>
#include <memory>

#include "core/degree_trig.h"

namespace kenali::quiz {
namespace {

constexpr double kFirstRadius = 40;
constexpr double kFlight = 100;    // pixels flown outward in all
constexpr double kSlowing = 0.75;  // of the distance left, this much remains after each frame
constexpr int kFullFrames = kStarFrames / 2;

}  // namespace

Star::Star(double direction, std::string_view feedback)
    : ScreenObject("star", "", {"ui/star", kStarSize, kStarSize}),
      direction_(direction),
      feedback_(feedback) {}

void Star::created(World&) {
  centre_x_ = x;
  centre_y_ = y;
  place();
}

void Star::per_frame(World& world) {
  ++age_;
  if (age_ > kStarFrames || !world.sound_playing(feedback_)) {
    world.remove(*this, "faded");
    return;
  }
  place();
}

void Star::place() {
  double left = 1;  // of the flight; multiplied out, the same on every platform
  for (int i = 0; i < age_; ++i) left *= kSlowing;
  const double radius = kFirstRadius + kFlight * (1 - left);
  x = centre_x_ + radius * cos_degrees(direction_);
  y = centre_y_ - radius * sin_degrees(direction_);
  const int fading = std::max(0, age_ - kFullFrames);
  alpha = 1.0 - static_cast<double>(fading) / (kStarFrames - kFullFrames + 1);
  const double size = age_ == 1 ? 0.6 : age_ == 2 ? 0.85 : 0.6 + 0.4 * alpha;
  xscale = size;
  yscale = size;
}

void burst_stars(World& world, double x, double y, std::string_view feedback) {
  for (int i = 0; i < kStarsPerBurst; ++i) {
    world.create(std::make_unique<Star>(90.0 + 360.0 * i / kStarsPerBurst, feedback), x, y);
  }
}

}  // namespace kenali::quiz
