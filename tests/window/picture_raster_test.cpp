// Rasterizing our SVG pictures: the size they cover, bands, and damaged files.
#include "platform/sdl/picture_raster.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/sdl/svg_view.h"

namespace kenali::sdl {
namespace {

// Checks that SVG files become surfaces of the right size, channel order and content, and that the
// text-level helpers beneath that work understand the root tag. The fixture gives a test an empty
// folder; the test writes pictures into it, asks for them by name without the extension, and
// inspects the surface or the error that comes back. A returned surface belongs to the test, which
// must free it. Banding is checked twice, loosely against SDL_image's own rendering and exactly
// against the same picture made through rasterize(). The view box test at the end works on strings
// alone and needs no folder.
class PictureRaster : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running in parallel out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("kenali_raster_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // GoogleTest calls this even after a failed ASSERT has left the test body early, so the folder
  // goes either way.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // test asks for the picture.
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

// The larger of the two scales wins, so the result covers the request and may exceed it on one
// side. For 37x19 the scales are 37/200 = 0.185 and 19/100 = 0.19; 0.19 gives 38x19.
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
  // The reference is drawn in one go by SDL_image, without going through rasterize(). The loader
  // leaves the stream open, hence the separate close.
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(in, width, height);
  SDL_RWclose(in);
  ASSERT_NE(loaded, nullptr);
  // The comparison below goes byte by byte, so both surfaces need the same channel order.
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
    // Averages the difference over the row's 6400 channel bytes. Bare sky against bare meadow
    // differs by 30 + 8 + 175 = 213 over four bytes, about 53 a byte, so a row on the wrong side
    // of the horizon far exceeds the limit of 1.0.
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

// The pixels of a picture, row by row; pictures of different sizes differ at once.
std::vector<Uint32> pixels_of(const SDL_Surface* surface) {
  std::vector<Uint32> pixels;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    // Copies only the visible pixels, since the pitch may include padding with arbitrary content.
    pixels.insert(pixels.end(), row, row + surface->w);
  }
  // Without the width, 2x3 and 3x2 pictures of one colour would compare equal; with it their last
  // entries are 2 and 3.
  pixels.push_back(static_cast<Uint32>(surface->w));
  return pixels;
}

// A faint beam on a gentle slope, as the sea's light rays: each edge crosses all 640 rows.
const char* kBeam =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 640" width="200" height="640">
  <rect x="0" y="0" width="200" height="640" fill="#3a7bd5"/>
  <path d="M20 0 L44 0 L190 640 L150 640 Z" fill="#FFFFFF" fill-opacity="0.3"/>
</svg>)";

// Stricter than the test above: the cuts may not change a single pixel, smoothed edges included.
TEST_F(PictureRaster, APictureIsTheSameHoweverItWasCutIntoBands) {
  write("beam", kBeam);
  const std::filesystem::path ours = std::filesystem::path(KENALI_SOURCE_DIR) / "assets/pictures";
  struct Case {
    std::filesystem::path folder;
    const char* name;
    int width, height;
  } cases[] = {{folder_, "beam", 200, 640},
               {ours, "ui/bg_laut", 1280, 800},
               {ours, "ui/bg_laut", 320, 200},
               {ours, "ui/title_frame", 1280, 800}};
  // Rows asked for at each step, taken in turn: one row, odd heights that cut the beam's edges
  // anywhere, a large band, everything at once, and a mixture as a clock would ask.
  const std::vector<std::vector<int>> steps{{1}, {7}, {13}, {150}, {100000}, {3, 50, 1, 29, 8}};
  for (const Case& c : cases) {
    Raster whole = rasterize(c.folder, {c.name, c.width, c.height});
    ASSERT_NE(whole.surface, nullptr) << whole.error;
    const std::vector<Uint32> expected = pixels_of(whole.surface);
    SDL_FreeSurface(whole.surface);
    for (const std::vector<int>& rows : steps) {
      std::unique_ptr<PictureWork> work = start_picture(c.folder, {c.name, c.width, c.height});
      // The last request may exceed what is left: steps of 150 over 640 rows leave 40 for the
      // fifth call. The loop ends only if rasterize() accepts that and makes progress on every
      // call.
      for (std::size_t i = 0; work->rows_left() > 0; ++i) work->rasterize(rows[i % rows.size()]);
      Raster banded = work->take();
      ASSERT_NE(banded.surface, nullptr) << banded.error;
      const std::vector<Uint32> got = pixels_of(banded.surface);
      SDL_FreeSurface(banded.surface);
      std::size_t differ = 0;
      for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
        differ += got[i] != expected[i];
      }
      // The count covers only the length both share, so the sizes must be compared as well.
      EXPECT_TRUE(got.size() == expected.size() && differ == 0)
          << c.name << " " << c.width << "x" << c.height << " in bands of " << rows.front()
          << "...: " << differ << " pixels differ from the picture made whole";
    }
  }
}

// The large picture sits between two small ones, so results listed in order of completion or size
// could show up here. The landscape counts as opaque despite its half-transparent hill, because
// sky and meadow lie beneath it.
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
  // 150 characters keep the whole root tag and the sky rectangle but lose the closing tag, so a
  // readable view box alone must not be enough.
  write("cut", std::string(kLandscape).substr(0, 150));
  write("garbled", "\x89PNG garbage");
  for (const char* name : {"missing", "cut", "garbled"}) {
    Raster raster = rasterize(folder_, {name, 1000, 500});
    EXPECT_EQ(raster.surface, nullptr) << name;
    EXPECT_FALSE(raster.error.empty()) << name;
  }
  // The reason has to name the file, extension included.
  EXPECT_NE(rasterize(folder_, {"missing", 10, 10}).error.find("missing.svg"), std::string::npos);
}

TEST(SvgView, ReadsTheRootViewBoxAndAimsTheDocumentAtABand) {
  const auto view = view_box(kLandscape);
  ASSERT_TRUE(view);
  EXPECT_DOUBLE_EQ(view->width, 200);
  EXPECT_DOUBLE_EQ(view->height, 100);
  // Width and height do not stand in for a missing view box, and a view box of zero width is
  // refused too.
  EXPECT_FALSE(view_box("<svg width='10' height='10'></svg>"));
  EXPECT_FALSE(view_box("<svg viewBox='0 0 0 10'></svg>"));
  const auto commas = view_box("<svg viewBox='1,2,30,40'></svg>");
  ASSERT_TRUE(commas);
  EXPECT_DOUBLE_EQ(commas->y, 2);

  // Rows 100 to 150 of the picture drawn 400x200: a quarter of its height, halfway down.
  const std::string band = band_of(kLandscape, *view, 400, 200, 100, 150);
  const auto aimed = view_box(band);
  ASSERT_TRUE(aimed);
  // 100 units over 200 rows is half a unit a row: row 100 starts at 50, and 50 rows span 25.
  EXPECT_DOUBLE_EQ(aimed->y, 50);
  EXPECT_DOUBLE_EQ(aimed->height, 25);
  // The root's size becomes that of the band in pixels, 400x50, replacing the original 200x100.
  EXPECT_NE(band.find("width=\"400\""), std::string::npos);
  EXPECT_NE(band.find("height=\"50\""), std::string::npos);
  EXPECT_NE(band.find("<circle"), std::string::npos) << "the drawing itself is kept";
  EXPECT_NE(band.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
}

}  // namespace
}  // namespace kenali::sdl
