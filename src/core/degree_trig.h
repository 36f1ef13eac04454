// Sine and cosine of angles in degrees, computed the same way, bit for bit, on every platform:
// the C libraries' own differ in the last bit from one system to another (glibc, and the
// browser build's), and the trace of a run must not.
#pragma once

#include <cstddef>

namespace kenali {

// Within about one unit in the last place of the true value; exact at multiples of 90.
double sin_degrees(double degrees);
double cos_degrees(double degrees);

// The unit vector of a direction (degrees counterclockwise from rightward) in screen axes, y
// downward; exact for the four axis directions, so that straight down has no sideways drift.
void unit_vector(double degrees, double& dx, double& dy);
// The same for count directions at once, bit for bit as one at a time, several in step where
// the processor can: a burst of confetti is thrown in a hundred directions in one frame.
void unit_vectors(const double* degrees, std::size_t count, double* dx, double* dy);

}  // namespace kenali
