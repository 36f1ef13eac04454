// Headless stand-ins for the address opener and the banner: they only remember the calls.
#pragma once

#include <string>
#include <vector>

#include "core/services.h"

namespace kenali::headless {

class RecordedAddresses final : public AddressOpener {
 public:
  void open(std::string_view address) override { opened.emplace_back(address); }
  std::vector<std::string> opened;
};

// The house banner is 90/800 of the display's height, as in the window, in display pixels;
// the layer it sits in is the whole display.
class HeadlessBanner final : public BannerService {
 public:
  explicit HeadlessBanner(double display_height) : display_height_(display_height) {}
  void enable(double, double y, int) override {
    shown = true;
    this->y = y;
  }
  void move(double, double y, int) override { this->y = y; }
  double display_height(int) const override { return banner_height_for(display_height_); }
  double layer_height() const override { return display_height_; }

  static double banner_height_for(double display_height) {
    return static_cast<double>(static_cast<long long>(display_height * 90.0 / 800.0 + 0.5));
  }

  bool shown = false;
  double y = 0;

 private:
  double display_height_;
};

}  // namespace kenali::headless
