// The stars of a right answer: a ring bursting out of the picture and fading away. A particle
// kind of the quiz's own; the stars read no shared state and write none.
#pragma once

#include <string>
#include <string_view>

#include "app/screen_object.h"

namespace kenali::quiz {

inline constexpr int kStarsPerBurst = 8;
// A star's life, shorter than the praise it goes with; it ends sooner if the praise does.
inline constexpr int kStarFrames = 20;
inline constexpr double kStarSize = 56;

class Star final : public app::ScreenObject {
 public:
  // direction in degrees, counterclockwise from rightward; feedback: the sound it goes with.
  Star(double direction, std::string_view feedback);
  bool traces_lifetime() const override { return true; }
  void created(World& world) override;

 protected:
  void per_frame(World& world) override;

 private:
  void place();

  double direction_;
  std::string feedback_;
  double centre_x_ = 0;
  double centre_y_ = 0;
  int age_ = 1;  // frames shown, the frame of the burst being the first
};

// A ring of stars around x, y, while feedback plays.
void burst_stars(World& world, double x, double y, std::string_view feedback);

}  // namespace kenali::quiz
