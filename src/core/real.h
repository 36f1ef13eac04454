// Reals are compared with one tolerance everywhere, so that sums of 0.05 steps land on their bounds.
#pragma once

#include <cmath>

namespace kenali {

inline constexpr double kRealTolerance = 0.00001;

inline bool nearly_equal(double a, double b) { return std::fabs(a - b) < kRealTolerance; }
inline bool clearly_above(double value, double bound) {
  return value > bound && !nearly_equal(value, bound);
}
inline bool clearly_below(double value, double bound) {
  return value < bound && !nearly_equal(value, bound);
}

}  // namespace kenali
