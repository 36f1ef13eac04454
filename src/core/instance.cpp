// Instance geometry and motion.
#include "core/instance.h"

#include <cmath>
#include <numbers>

namespace kenali {
namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}

Instance::Instance(std::string_view kind, std::string_view key, Picture picture_)
    : picture(picture_), kind_(kind), key_(key) {
  name_ = key_.empty() ? kind_ : kind_ + ":" + key_;
}

void Instance::set_motion(double speed, double direction_degrees) {
  hspeed_ = speed * std::cos(direction_degrees * kRadiansPerDegree);
  vspeed_ = -speed * std::sin(direction_degrees * kRadiansPerDegree);
}

void Instance::set_gravity(double amount, double direction_degrees) {
  gravity_x_ = amount * std::cos(direction_degrees * kRadiansPerDegree);
  gravity_y_ = -amount * std::sin(direction_degrees * kRadiansPerDegree);
}

double Instance::speed() const { return std::hypot(hspeed_, vspeed_); }

double Instance::direction() const {
  const double degrees = std::atan2(-vspeed_, hspeed_) / kRadiansPerDegree;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

bool Instance::contains(double px, double py) const {
  const double half_w = picture.width * std::fabs(xscale) / 2;
  const double half_h = picture.height * std::fabs(yscale) / 2;
  return px >= x - half_w && px <= x + half_w && py >= y - half_h && py <= y + half_h;
}

bool Instance::entirely_outside(double width, double height) const {
  const double half_w = picture.width * std::fabs(xscale) / 2;
  const double half_h = picture.height * std::fabs(yscale) / 2;
  return x + half_w < 0 || x - half_w > width || y + half_h < 0 || y - half_h > height;
}

}  // namespace kenali
