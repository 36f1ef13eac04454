// Headless stand-ins for the address opener and the banner: they only remember the calls.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/picture.h"
#include "core/services.h"

namespace kenali::headless {

// The house banner's picture is this many of the game's pixels tall, and as wide as the game.
inline constexpr double kBannerCanvasHeight = 90;

class RecordedAddresses final : public AddressOpener {
 public:
  void open(std::string_view address) override { opened.emplace_back(address); }
  std::vector<std::string> opened;
};

// The house banner, in display pixels, in a layer that is the whole display. It is as tall as
// 90 of the game's 1280x800 pixels at the scale the display shows them: 90/800 of the height
// of a display of 16:10 or wider, as in the window, and 90/1280 of the width of a narrower one,
// so that its 1280x90 picture keeps its proportions on an upright phone too.
class HeadlessBanner final : public BannerService {
 public:
  // A display of 16:10.
  explicit HeadlessBanner(double display_height)
      : HeadlessBanner(display_height * kCanvasWidth / kCanvasHeight, display_height) {}
  HeadlessBanner(double display_width, double display_height)
      : display_width_(display_width), display_height_(display_height) {}
  void enable(double, double y, int) override {
    shown = true;
    this->y = y;
  }
  void move(double, double y, int) override { this->y = y; }
  double display_height(int) const override {
    return banner_height_for(display_width_, display_height_);
  }
  double layer_height() const override { return display_height_; }

  static double banner_height_for(double display_width, double display_height) {
    // Worked out as height x 90 / 800 (or width x 90 / 1280), so that an exact half (1080
    // pixels: 121.5) is exact, and rounds up.
    const double height = std::min(display_height * kBannerCanvasHeight / kCanvasHeight,
                                   display_width * kBannerCanvasHeight / kCanvasWidth);
    return static_cast<double>(static_cast<long long>(height + 0.5));
  }

  bool shown = false;
  double y = 0;

 private:
  double display_width_;
  double display_height_;
};

}  // namespace kenali::headless
