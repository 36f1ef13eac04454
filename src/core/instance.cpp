// Instance geometry and motion.
#include "core/instance.h"

#include <cmath>
#include <numbers>

#include "core/degree_trig.h"

namespace kenali {
namespace {
// Turns speed and direction pairs into the velocity and gravity components an instance stores, and
// derives speed and direction back from the velocity.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}  // namespace

Instance::Instance(std::string_view kind, std::string_view key, Picture picture_)
    : picture(picture_), kind_(kind), key_(key) {
  name_ = key_.empty() ? kind_ : kind_ + ":" + key_;
}

// Replaces the old velocity rather than adding to it; a negative speed moves opposite to the
// direction.
void Instance::set_motion(double speed, double direction_degrees) {
  double dx, dy;
  unit_vector(direction_degrees, dx, dy);
  hspeed_ = speed * dx;
  vspeed_ = speed * dy;
}

void Instance::set_gravity(double amount, double direction_degrees) {
  double dx, dy;
  unit_vector(direction_degrees, dx, dy);
  gravity_x_ = amount * dx;
  gravity_y_ = amount * dy;
}

double Instance::speed() const { return std::hypot(hspeed_, vspeed_); }

double Instance::direction() const {
  // vspeed_ is positive downward, hence the minus; falling straight down (0, 3) gives -90,
  // returned as 270.
  const double degrees = std::atan2(-vspeed_, hspeed_) / kRadiansPerDegree;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

}  // namespace kenali
