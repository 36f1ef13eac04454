// The house banner's size and place, in window pixels.
#include "platform/sdl/house_banner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/headless/quiet_services.h"
#include "platform/sdl/picture_raster.h"

namespace kenali::sdl {
namespace {

// Landscape and upright windows, wider and narrower than 16:10.
const std::pair<int, int> kShapes[] = {{1280, 800},  {1920, 1080}, {800, 1280}, {390, 844},
                                       {2560, 1080}, {1024, 768},  {601, 64},   {395, 900}};

TEST(HouseBanner, AsTallAsNinetyOfTheGamesPixelsAsHeadless) {
  for (auto [width, height] : kShapes) {
    HouseBanner banner(width, height);
    const double scale = std::min(width / 1280.0, height / 800.0);
    EXPECT_EQ(banner.display_height(0), std::round(90 * scale)) << width << "x" << height;
    EXPECT_EQ(banner.display_height(0), headless::HeadlessBanner::banner_height_for(width, height));
    EXPECT_EQ(banner.display_height(0), headless::HeadlessBanner(width, height).display_height(0));
    EXPECT_EQ(banner.layer_height(), height);
  }
  // As before in a 16:10 window or a wider one, where a replay's banner_move comes from.
  EXPECT_EQ(HouseBanner(1280, 800).display_height(0), 90);
  EXPECT_EQ(HouseBanner(1920, 1080).display_height(0), 122);  // 121.5 rounds up
  EXPECT_EQ(headless::HeadlessBanner(1080).display_height(0), 122);
}

TEST(HouseBanner, ThePictureKeepsItsProportionsInEveryShape) {
  for (auto [width, height] : kShapes) {
    HouseBanner banner(width, height);
    banner.enable(0, 0, 0);
    banner.move(0, banner.layer_height() - banner.display_height(0), 0);
    const SDL_FRect where = *banner.placement();
    const PictureSize size = banner_picture_size(where);
    EXPECT_EQ(size.height, where.h);
    // Within half a repeat of the picture's proportion.
    EXPECT_NEAR(size.width, size.height * 1280.0 / 90, kBannerRepeats / 2.0)
        << width << "x" << height;
    EXPECT_EQ(size.width % kBannerRepeats, 0);
    // No wider than the band, but by the rounding to whole repeats.
    EXPECT_LE(size.width, where.w + kBannerRepeats) << width << "x" << height;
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

// A banner picture of 1280x90 whose first 80 pixels are red then green, and the rest blue,
// painted into windows of a few shapes in SDL's software renderer.
class BannerPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kenali_banner_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "ui");
    std::ofstream(folder_ / "ui" / "banner.svg", std::ios::binary)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1280 90" width="1280" height="90">
  <rect x="0" y="0" width="1280" height="90" fill="#0000FF"/>
  <rect x="0" y="0" width="40" height="90" fill="#FF0000"/>
  <rect x="40" y="0" width="40" height="90" fill="#00FF00"/>
</svg>)";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The colours across the middle row of the banner, painted in a window of this size.
  std::vector<Uint32> paint_row(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScreenOrder);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<Uint32> row;
    {
      PictureCache pictures(renderer, folder_);
      HouseBanner banner(width, height);
      banner.enable(0, 0, 0);
      banner.move(0, banner.layer_height() - banner.display_height(0), 0);
      const SDL_FRect where = *banner.placement();
      pictures.prepare({banner_picture_size(where)});
      paint_banner(renderer, pictures, where);
      SDL_RenderFlush(renderer);
      const int y = static_cast<int>(where.y + where.h / 2);
      const auto* pixels = static_cast<const Uint32*>(surface->pixels);
      for (int x = 0; x < width; ++x) row.push_back(pixels[y * surface->pitch / 4 + x] & 0xFFFFFF);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return row;
  }

  std::filesystem::path folder_;
};

constexpr Uint32 kRed = 0xFF0000;
constexpr Uint32 kGreen = 0x00FF00;
constexpr Uint32 kBlue = 0x0000FF;

// Runs of one colour across a row, as (colour, length); a pixel of none of the three is 0.
std::vector<std::pair<Uint32, int>> runs(const std::vector<Uint32>& row) {
  std::vector<std::pair<Uint32, int>> found;
  for (Uint32 pixel : row) {
    Uint32 colour = 0;
    for (Uint32 pure : {kRed, kGreen, kBlue}) {
      if ((pixel & pure) > (pure & 0xC0C0C0) && (pixel & ~pure & 0xFFFFFF) < 0x404040)
        colour = pure;
    }
    if (found.empty() || found.back().first != colour) found.push_back({colour, 0});
    ++found.back().second;
  }
  return found;
}

TEST_F(BannerPainting, AnUprightWindowShowsTheWholePictureUnsquashed) {
  // 390 pixels wide: the band is 27 tall and its picture 384 wide, centred, 12 of them red,
  // 12 green, 360 blue; the band goes on with the red of a copy on the right.
  const auto found = runs(paint_row(390, 844));
  const auto blue =
      std::find_if(found.begin(), found.end(), [](auto run) { return run.first == kBlue; });
  ASSERT_NE(blue, found.end());
  EXPECT_NEAR(blue->second, 360, 2);
  ASSERT_NE(blue, found.begin());
  EXPECT_EQ(std::prev(blue)->first, kGreen);
  EXPECT_NEAR(std::prev(blue)->second, 12, 2);
}

TEST_F(BannerPainting, AWideWindowContinuesTheBandEitherSide) {
  // 2560x1080: the band is 122 tall; its picture 1728 wide, centred, with its first 108
  // pixels repeated across the 416 left over on each side.
  const auto found = runs(paint_row(2560, 1080));
  int red_runs = 0;
  int widest_blue = 0;
  for (auto [colour, length] : found) {
    if (colour == kRed) ++red_runs;
    if (colour == kBlue) widest_blue = std::max(widest_blue, length);
  }
  EXPECT_EQ(std::count_if(found.begin(), found.end(),
                          [](auto run) { return run.first == 0 && run.second > 2; }),
            0)
      << "a stretch of neither colour: the band is not covered";
  // Left: 4 copies and the picture's own first piece; right: 4 copies, the last one cut.
  EXPECT_EQ(red_runs, 9);
  EXPECT_NEAR(widest_blue, 1728 - 108, 3);
}

}  // namespace
}  // namespace kenali::sdl
