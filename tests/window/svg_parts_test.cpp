// A band's document leaves out the shapes that cannot reach the band, and paints the band as
// the whole document does.
#include "platform/sdl/svg_parts.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/svg_view.h"

namespace kenali::sdl {
namespace {

bool has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

TEST(SvgParts, LeavesOutWhatCannotReachTheRowsAndKeepsTheRest) {
  // A sun high up, grass low down (stroked, moved, turned, drawn with relative commands and an
  // arc), a gradient, and a group whose parts are all low.
  const std::string svg =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
  <defs><linearGradient id="sky"><stop offset="0" stop-color="#fff"/></linearGradient></defs>
  <rect width="100" height="100" fill="url(#sky)"/>
  <!-- a comment -->
  <circle id="sun" cx="80" cy="12" r="6" fill="#fd0"/>
  <g id="meadow" transform="translate(0 70)" stroke="#333" stroke-width="1">
    <path id="grass" d="m10 10 l5 -5 a2 2 0 0 1 4 0 z"/>
    <g transform="rotate(90 50 10)"><line id="stalk" x1="45" y1="10" x2="55" y2="10"/></g>
  </g>
  <path id="odd" d="M10 10 X 5"/>
</svg>)svg";
  const SvgParts parts(svg);
  // With its stroke (and a pointed join's reach), the grass can paint from 68 to 83, and the
  // stalk, turned upright about (50, 80), from 72 to 88.
  struct Case {
    double top, bottom;
    std::vector<const char*> kept, left_out;
  } cases[] = {
      {0, 20, {"sky", "<rect", "sun", "odd", "</svg>"}, {"meadow", "grass", "stalk", "comment"}},
      {40, 50, {"<rect", "odd"}, {"sun", "meadow", "grass", "stalk"}},
      {85, 90, {"meadow", "stalk", "</g>"}, {"sun", "grass"}},
      {75, 76, {"meadow", "grass", "stalk"}, {"sun"}},
  };
  for (const Case& c : cases) {
    const std::string band = parts.within(c.top, c.bottom);
    for (const char* what : c.kept) EXPECT_TRUE(has(band, what)) << c.top << ": " << what;
    for (const char* what : c.left_out) EXPECT_FALSE(has(band, what)) << c.top << ": " << what;
  }
  // A document it cannot make out is kept whole.
  for (const std::string& odd : {svg.substr(0, svg.size() - 7), std::string("<svg><g style='x'/>")}) {
    EXPECT_EQ(SvgParts(odd).within(0, 1), odd);
  }
  EXPECT_TRUE(has(SvgParts("<svg><style>circle{}</style><circle cy='50' r='1'/></svg>").within(0, 1),
                  "circle cy"));
}

SDL_Surface* load(const std::string& text, int width, int height) {
  SDL_RWops* in = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(in, width, height);
  SDL_RWclose(in);
  return surface;
}

bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0) {
      return false;
    }
  }
  return true;
}

// Each band of the document, from its own document and from the whole one: the same pixels,
// though nothing is left around the band. Counts the bands that left something out.
int expect_bands_as_whole(const std::string& svg, const std::string& what, int width, int rows) {
  const auto view = view_box(svg);
  EXPECT_TRUE(view) << what;
  if (!view) return 0;
  const int height = std::max(1, static_cast<int>(width * view->height / view->width));
  const double row = view->height / height;
  const SvgParts parts(svg);
  int shorter = 0;
  for (int first = 0; first < height; first += rows) {
    const int end = std::min(height, first + rows);
    const std::string own = parts.within(view->y + first * row, view->y + end * row);
    shorter += own.size() < svg.size();
    SDL_Surface* whole = load(band_of(svg, *view, width, height, first, end), width, end - first);
    SDL_Surface* band = load(band_of(own, *view, width, height, first, end), width, end - first);
    EXPECT_TRUE(whole && band && same_pixels(whole, band)) << what << " rows " << first << "-" << end;
    SDL_FreeSurface(whole);
    SDL_FreeSurface(band);
  }
  return shorter;
}

// Shapes that paint beyond their points: a stroke's pointed join, an arc bulging far past its
// ends, a stroke turned and shrunk with its group.
TEST(SvgParts, ShapesThatReachBeyondTheirPointsAreKept) {
  const char* head = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 200">)";
  const char* shapes[] = {
      R"svg(<path d="M30 90 L50 50 L70 90" fill="none" stroke="#000" stroke-width="6"/>)svg",
      R"svg(<path d="M20 50 A30 30 0 1 1 40 50" fill="none" stroke="#000"/>)svg",
      R"svg(<path d="M20 50 a5 5 0 1 0 60 0" fill="#000"/>)svg",
      R"svg(<g transform="translate(50 50) rotate(30) scale(0.5)"><rect x="-40" y="-10" width="80" )svg"
      R"svg(height="20" fill="none" stroke="#000" stroke-width="12"/></g>)svg",
  };
  for (const char* shape : shapes) {
    const std::string svg = std::string(head) + shape + "</svg>";
    EXPECT_GT(expect_bands_as_whole(svg, shape, 100, 3), 0) << shape;
  }
  // A stroke given to everything by the root.
  const std::string stroked_root =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 200" stroke="#000" )svg"
      R"svg(stroke-width="8"><path d="M30 90 L50 50 L70 90" fill="none"/></svg>)svg";
  EXPECT_GT(expect_bands_as_whole(stroked_root, "a stroked root", 100, 3), 0);
}

// Every one of our pictures, cut into bands of a few rows.
TEST(SvgParts, EachBandOfOurPicturesIsPaintedAsByTheWholeDocument) {
  const std::filesystem::path folder = std::filesystem::path(KENALI_SOURCE_DIR) / "assets/pictures";
  int pictures = 0;
  int shorter = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    shorter += expect_bands_as_whole(svg, entry.path().string(), 240, 20);
    ++pictures;
  }
  EXPECT_GT(pictures, 100);
  EXPECT_GT(shorter, pictures) << "most bands leave something out";
}

}  // namespace
}  // namespace kenali::sdl
