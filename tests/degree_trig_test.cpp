// The platform-independent sine and cosine: within a unit or so of the last place, exact on the
// axes, and symmetric as the true functions are.
#include "core/degree_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace kenali {
namespace {

// Distance in units of the last place, at the scale of 1 (the results are unit-vector parts).
double ulps_apart(double a, double b) { return std::fabs(a - b) / std::ldexp(1.0, -52); }

TEST(DegreeTrig, CloseToTheTrueValueEverywhere) {
  std::mt19937_64 random(90);
  std::uniform_real_distribution<double> angle(-720, 720);
  for (int i = 0; i < 200000; ++i) {
    const double degrees = i < 100000 ? angle(random) : (i - 100000) * 0.0036;
    // The reference in extended precision, where the radians themselves round less.
    const long double radians = std::fmod(static_cast<long double>(degrees), 360.0L) *
                                std::numbers::pi_v<long double> / 180;
    ASSERT_LE(ulps_apart(sin_degrees(degrees), static_cast<double>(std::sin(radians))), 1.5)
        << degrees;
    ASSERT_LE(ulps_apart(cos_degrees(degrees), static_cast<double>(std::cos(radians))), 1.5)
        << degrees;
  }
}

TEST(DegreeTrig, ExactOnTheAxesAndSymmetric) {
  const struct {
    double degrees, sin, cos;
  } axes[] = {{0, 0, 1},   {90, 1, 0},   {180, 0, -1}, {270, -1, 0},
              {360, 0, 1}, {-90, -1, 0}, {450, 1, 0}};
  for (const auto& axis : axes) {
    EXPECT_EQ(std::fabs(sin_degrees(axis.degrees)), std::fabs(axis.sin)) << axis.degrees;
    EXPECT_EQ(sin_degrees(axis.degrees) + 0.0, axis.sin + 0.0) << axis.degrees;
    EXPECT_EQ(cos_degrees(axis.degrees) + 0.0, axis.cos + 0.0) << axis.degrees;
  }
  for (double degrees : {1.0, 30.0, 45.0, 60.0, 89.0, 123.5}) {
    EXPECT_EQ(sin_degrees(-degrees), -sin_degrees(degrees));
    EXPECT_EQ(cos_degrees(-degrees), cos_degrees(degrees));
    EXPECT_EQ(sin_degrees(degrees + 360), sin_degrees(degrees));
  }
}

// A direction's unit vector shares one reduction between its two parts, and must give the same
// numbers, bit for bit, as the two functions apart: motion and the trace depend on them.
TEST(DegreeTrig, UnitVectorIsCosineAndMinusSineToTheBit) {
  for (double degrees = -725; degrees < 725; degrees += 0.37) {
    double dx = 0, dy = 0;
    unit_vector(degrees, dx, dy);
    EXPECT_EQ(dx, cos_degrees(degrees)) << degrees;
    EXPECT_EQ(dy, -sin_degrees(degrees)) << degrees;
  }
  double dx = 0, dy = 0;
  unit_vector(270, dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 1);
}

}  // namespace
}  // namespace kenali
