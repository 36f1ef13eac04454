// The house banner's size and place, in window pixels.
#include "platform/sdl/house_banner.h"

#include <gtest/gtest.h>

#include "platform/headless/quiet_services.h"

namespace kenali::sdl {
namespace {

TEST(HouseBanner, HeightIsNinetyEighthundredthsOfTheWindowAsHeadless) {
  for (int height : {800, 1080, 1280, 768, 601, 64}) {
    HouseBanner banner(1000, height);
    EXPECT_EQ(banner.display_height(0), headless::HeadlessBanner::banner_height_for(height))
        << height;
    EXPECT_EQ(banner.layer_height(), height);
  }
}

TEST(HouseBanner, HiddenUntilEnabled) {
  HouseBanner banner(1280, 800);
  EXPECT_FALSE(banner.placement());
  EXPECT_FALSE(banner.covers(10, 790));
  banner.move(0, 700, 0);
  EXPECT_FALSE(banner.placement());
}

TEST(HouseBanner, PlacedOnTheBottomEdgeStaysThereThroughResizes) {
  HouseBanner banner(1280, 800);
  banner.enable(0, 0, 0);
  banner.move(0, banner.layer_height() - banner.display_height(0), 0);
  for (auto [width, height] : {std::pair{1280, 800}, {1920, 1080}, {800, 1280}, {1024, 768}}) {
    banner.resize(width, height);
    const auto where = banner.placement();
    ASSERT_TRUE(where);
    EXPECT_FLOAT_EQ(where->x, 0);
    EXPECT_FLOAT_EQ(where->w, static_cast<float>(width));
    EXPECT_FLOAT_EQ(where->h, static_cast<float>(banner.display_height(0)));
    EXPECT_FLOAT_EQ(where->y + where->h, static_cast<float>(height)) << width << "x" << height;
    EXPECT_TRUE(banner.covers(width / 2.0, height - 1.0));
    EXPECT_FALSE(banner.covers(width / 2.0, where->y - 1.0));
  }
}

}  // namespace
}  // namespace kenali::sdl
