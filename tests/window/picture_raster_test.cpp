// Rasterizing our SVG pictures: the size they cover, bands, and damaged files.
#include "platform/sdl/picture_raster.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/svg_view.h"

namespace kenali::sdl {
namespace {

class PictureRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kenali_raster_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / (name + ".svg"), std::ios::binary) << text;
  }

  std::filesystem::path folder_;
};

// Two wide and one high: a sky over a meadow, with a sun, opaque throughout.
const char* kLandscape =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">
  <rect x="0" y="0" width="200" height="60" fill="#6ab7ff"/>
  <rect x="0" y="60" width="200" height="40" fill="#4caf50"/>
  <circle cx="150" cy="30" r="18" fill="#ffd54f"/>
  <path d="M0 100 L100 10 L200 100 Z" fill="#8d6e63" fill-opacity="0.5"/>
</svg>)";

// A round button on a transparent ground.
const char* kButton =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">
  <circle cx="32" cy="32" r="30" fill="#e53935"/>
</svg>)";

TEST_F(PictureRaster, CoversTheAskedSizeKeepingThePicturesShape) {
  write("land", kLandscape);
  struct Case {
    int width, height, got_width, got_height;
  } cases[] = {{400, 200, 400, 200}, {400, 100, 400, 200}, {100, 100, 200, 100}, {37, 19, 38, 19}};
  for (const Case& c : cases) {
    Raster raster = rasterize(folder_, {"land", c.width, c.height});
    ASSERT_NE(raster.surface, nullptr) << raster.error;
    EXPECT_EQ(raster.surface->w, c.got_width) << c.width << "x" << c.height;
    EXPECT_EQ(raster.surface->h, c.got_height) << c.width << "x" << c.height;
    EXPECT_EQ(raster.surface->format->format, kScreenOrder);
    SDL_FreeSurface(raster.surface);
  }
}

TEST_F(PictureRaster, BandsAddUpToTheWholePicture) {
  write("land", kLandscape);
  const int width = 1600;
  const int height = 800;  // large enough to be cut into bands
  Raster banded = rasterize(folder_, {"land", width, height});
  ASSERT_NE(banded.surface, nullptr) << banded.error;
  SDL_RWops* in = SDL_RWFromFile((folder_ / "land.svg").string().c_str(), "rb");
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(in, width, height);
  SDL_RWclose(in);
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* whole = SDL_ConvertSurfaceFormat(loaded, kScreenOrder, 0);
  SDL_FreeSurface(loaded);
  // Edges are smoothed a little differently from band to band, but no row may be missing,
  // shifted or out of place.
  double total = 0;
  double worst_row = 0;
  for (int y = 0; y < height; ++y) {
    const auto* a = static_cast<const Uint8*>(banded.surface->pixels) + y * banded.surface->pitch;
    const auto* b = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
    double row = 0;
    for (int i = 0; i < width * 4; ++i) row += std::abs(a[i] - b[i]);
    row /= width * 4;
    total += row;
    worst_row = std::max(worst_row, row);
  }
  EXPECT_LT(total / height, 0.05);
  EXPECT_LT(worst_row, 1.0);
  SDL_FreeSurface(whole);
  SDL_FreeSurface(banded.surface);
}

TEST_F(PictureRaster, ManyAtOnceComeBackInTheirOrder) {
  write("land", kLandscape);
  write("button", kButton);
  std::vector<RasterRequest> requests{{"button", 64, 64}, {"land", 1200, 600}, {"button", 20, 20}};
  std::vector<Raster> rasters = rasterize_all(folder_, requests);
  ASSERT_EQ(rasters.size(), 3u);
  EXPECT_EQ(rasters[0].request.name, "button");
  EXPECT_EQ(rasters[0].surface->w, 64);
  EXPECT_FALSE(rasters[0].opaque);
  EXPECT_EQ(rasters[1].surface->w, 1200);
  EXPECT_TRUE(rasters[1].opaque);
  EXPECT_EQ(rasters[2].surface->h, 20);
  for (Raster& raster : rasters) SDL_FreeSurface(raster.surface);
}

TEST_F(PictureRaster, MissingCutShortAndGarbledFilesAreRefusedWithAReason) {
  write("cut", std::string(kLandscape).substr(0, 150));
  write("garbled", "\x89PNG garbage");
  for (const char* name : {"missing", "cut", "garbled"}) {
    Raster raster = rasterize(folder_, {name, 1000, 500});
    EXPECT_EQ(raster.surface, nullptr) << name;
    EXPECT_FALSE(raster.error.empty()) << name;
  }
  EXPECT_NE(rasterize(folder_, {"missing", 10, 10}).error.find("missing.svg"), std::string::npos);
}

TEST(SvgView, ReadsTheRootViewBoxAndAimsTheDocumentAtABand) {
  const auto view = view_box(kLandscape);
  ASSERT_TRUE(view);
  EXPECT_DOUBLE_EQ(view->width, 200);
  EXPECT_DOUBLE_EQ(view->height, 100);
  EXPECT_FALSE(view_box("<svg width='10' height='10'></svg>"));
  EXPECT_FALSE(view_box("<svg viewBox='0 0 0 10'></svg>"));
  const auto commas = view_box("<svg viewBox='1,2,30,40'></svg>");
  ASSERT_TRUE(commas);
  EXPECT_DOUBLE_EQ(commas->y, 2);

  // Rows 100 to 150 of the picture drawn 400x200: a quarter of its height, halfway down.
  const std::string band = band_of(kLandscape, *view, 400, 200, 100, 150);
  const auto aimed = view_box(band);
  ASSERT_TRUE(aimed);
  EXPECT_DOUBLE_EQ(aimed->y, 50);
  EXPECT_DOUBLE_EQ(aimed->height, 25);
  EXPECT_NE(band.find("width=\"400\""), std::string::npos);
  EXPECT_NE(band.find("height=\"50\""), std::string::npos);
  EXPECT_NE(band.find("<circle"), std::string::npos) << "the drawing itself is kept";
  EXPECT_NE(band.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
}

}  // namespace
}  // namespace kenali::sdl
