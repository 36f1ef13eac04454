// Numbers drawn with the game's own numeral pictures, one picture a digit: no font needed.
#pragma once

#include <string>

#include "core/picture.h"
#include "core/world.h"

namespace kenali::parents {

// A numeral picture is 100 wide for 140 high; its strokes leave a margin on each side, so the
// digits of one number stand closer than their pictures' width.
inline constexpr double kNumeralAspect = 100.0 / 140.0;
inline constexpr double kDigitStep = 0.62;  // of the height, from one digit to the next

// "0" to "9", "plus" or "equals", height pixels high.
Picture numeral_picture(std::string_view mark, double height);

// Draws value (0 or more) centred on x, y; the digits are plain pictures of kind "numeral".
void place_number(World& world, int value, double x, double y, double height);

// How wide place_number draws a number of that many digits, from the first digit's centre to
// the last one's.
inline double number_span(int digits, double height) { return (digits - 1) * kDigitStep * height; }

}  // namespace kenali::parents
