// Numerals: one plain picture per digit.
#include "parents/numerals.h"

#include <memory>

#include "app/screen_object.h"

namespace kenali::parents {
namespace {

// Turns a number into a centred row of digit pictures, placed from left to right in the order of
// its decimal text.
class Numeral final : public app::ScreenObject {
 public:
  explicit Numeral(Picture picture) : ScreenObject("numeral", "", std::move(picture)) {}
};

}  // namespace

Picture numeral_picture(std::string_view mark, double height) {
  return {"ui/digit_" + std::string(mark), height * kNumeralAspect, height};
}

void place_number(World& world, int value, double x, double y, double height) {
  const std::string digits = std::to_string(value < 0 ? 0 : value);
  const int count = static_cast<int>(digits.size());
  // The first digit's centre lies half the span left of x: 27 at height 140 spans 86.8, so its
  // digits stand 43.4 either side of x; a single digit stands on x.
  double at = x - number_span(count, height) / 2;
  for (char digit : digits) {
    world.create(std::make_unique<Numeral>(numeral_picture(std::string(1, digit), height)), at, y);
    at += kDigitStep * height;
  }
}

}  // namespace kenali::parents
