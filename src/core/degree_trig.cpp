// Reduction in degrees is exact (fmod, then a subtraction of nearby numbers); the polynomials
// for |x| <= pi/4 are the classic minimax ones, evaluated with + - * only, which IEEE arithmetic
// rounds identically everywhere.
#include "core/degree_trig.h"

#include <cmath>
#include <numbers>

namespace kenali {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

inline double sine_near_zero(double x) {
  constexpr double s1 = -1.66666666666666324348e-01;
  constexpr double s2 = 8.33333333332248946124e-03;
  constexpr double s3 = -1.98412698298579493134e-04;
  constexpr double s4 = 2.75573137070700676789e-06;
  constexpr double s5 = -2.50507602534068634195e-08;
  constexpr double s6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
  return x + z * x * (s1 + z * r);
}

inline double cosine_near_zero(double x) {
  constexpr double c1 = 4.16666666666666019037e-02;
  constexpr double c2 = -1.38888888888741095749e-03;
  constexpr double c3 = 2.48015872894767294178e-05;
  constexpr double c4 = -2.75573143513906633035e-07;
  constexpr double c5 = 2.08757232129817482790e-09;
  constexpr double c6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * r);
}

// The quarter turn nearest the angle (0 to 3), and the rest in radians, within pi/4; for a
// non-negative angle (fmod of one is exact, while adding 360 to a negative one would round).
int quarter_and_rest(double degrees, double& rest) {
  // Below a whole turn fmod would change nothing; and adding and taking away 2^52 rounds to the
  // nearest whole number, ties to even, as nearbyint does: neither needs a call.
  const double d = degrees < 360.0 ? degrees : std::fmod(degrees, 360.0);
  const int quarter = static_cast<int>((d / 90.0 + 0x1.0p52) - 0x1.0p52);
  rest = (d - 90.0 * quarter) * kRadiansPerDegree;
  return quarter % 4;
}

}  // namespace

double sin_degrees(double degrees) {
  if (degrees < 0) return -sin_degrees(-degrees);
  double x = 0;
  switch (quarter_and_rest(degrees, x)) {
    case 0:
      return sine_near_zero(x);
    case 1:
      return cosine_near_zero(x);
    case 2:
      return -sine_near_zero(x);
    default:
      return -cosine_near_zero(x);
  }
}

double cos_degrees(double degrees) {
  if (degrees < 0) return cos_degrees(-degrees);
  double x = 0;
  switch (quarter_and_rest(degrees, x)) {
    case 0:
      return cosine_near_zero(x);
    case 1:
      return -sine_near_zero(x);
    case 2:
      return -cosine_near_zero(x);
    default:
      return sine_near_zero(x);
  }
}

void unit_vector(double degrees, double& dx, double& dy) {
  if (degrees == 0) {
    dx = 1, dy = 0;
  } else if (degrees == 90) {
    dx = 0, dy = -1;
  } else if (degrees == 180) {
    dx = -1, dy = 0;
  } else if (degrees == 270) {
    dx = 0, dy = 1;
  } else {
    // One reduction for both: the same values as cos_degrees and sin_degrees, bit for bit.
    const bool negative = degrees < 0;
    double x = 0;
    const int quarter = quarter_and_rest(negative ? -degrees : degrees, x);
    const double s = sine_near_zero(x);
    const double c = cosine_near_zero(x);
    double sine, cosine;
    switch (quarter) {
      case 0:
        sine = s, cosine = c;
        break;
      case 1:
        sine = c, cosine = -s;
        break;
      case 2:
        sine = -s, cosine = -c;
        break;
      default:
        sine = -c, cosine = s;
        break;
    }
    dx = cosine;
    dy = negative ? sine : -sine;
  }
}

namespace {

// unit_vector for directions from 0 up to 360, where the reduction needs no fmod, without a
// branch: both polynomials for every direction, then the quarter's pick. The nearest quarter is
// found by adding and taking away 2^52, which rounds to the nearest whole number, ties to even,
// as nearbyint does. NaNs and directions outside are left for unit_vector, one at a time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void first_turn_vectors(const double* __restrict degrees, std::size_t count,
                        double* __restrict dx, double* __restrict dy) {
  constexpr double kRound = 0x1.0p52;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = degrees[i];
    const double quarter = (d / 90.0 + kRound) - kRound;
    const double rest = (d - 90.0 * quarter) * kRadiansPerDegree;
    const double s = sine_near_zero(rest);
    const double c = cosine_near_zero(rest);
    const bool first = quarter == 0 || quarter == 4;
    const double sine = first ? s : quarter == 1 ? c : quarter == 2 ? -s : -c;
    const double cosine = first ? c : quarter == 1 ? -s : quarter == 2 ? -c : s;
    // On the axes, exactly.
    dx[i] = d == 0 ? 1.0 : d == 90 ? 0.0 : d == 180 ? -1.0 : d == 270 ? 0.0 : cosine;
    dy[i] = d == 0 ? 0.0 : d == 90 ? -1.0 : d == 180 ? 0.0 : d == 270 ? 1.0 : -sine;
  }
}

}  // namespace

void unit_vectors(const double* degrees, std::size_t count, double* dx, double* dy) {
  first_turn_vectors(degrees, count, dx, dy);
  for (std::size_t i = 0; i < count; ++i) {
    if (!(degrees[i] >= 0 && degrees[i] < 360)) unit_vector(degrees[i], dx[i], dy[i]);
  }
}

}  // namespace kenali
