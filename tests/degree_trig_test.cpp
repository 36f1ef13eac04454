// The platform-independent sine and cosine: within a unit or so of the last place, exact on the
// axes, and symmetric as the true functions are.
#include "core/degree_trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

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

// A burst's directions are turned into vectors all at once, which must change no bit: not even
// the sign of a zero on an axis, nor the ties halfway between two quarters.
TEST(DegreeTrig, UnitVectorsOfManyAreEachOneToTheBit) {
  std::vector<double> degrees{0,   45,  90,  135, 180,  225,   270,     315,   360, -0.0,
                              -90, 405, 1e9, -1e9, 359.9, 99.9999, 1e-300, -1e-300};
  for (double d = -725; d < 725; d += 0.37) degrees.push_back(d);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> burst(0, 100);
  for (int i = 0; i < 20000; ++i) degrees.push_back(burst(random));
  std::vector<double> dx(degrees.size()), dy(degrees.size());
  unit_vectors(degrees.data(), degrees.size(), dx.data(), dy.data());
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (std::size_t i = 0; i < degrees.size(); ++i) {
    double one_dx = 0, one_dy = 0;
    unit_vector(degrees[i], one_dx, one_dy);
    ASSERT_EQ(bits(dx[i]), bits(one_dx)) << degrees[i];
    ASSERT_EQ(bits(dy[i]), bits(one_dy)) << degrees[i];
  }
}

}  // namespace
}  // namespace kenali
