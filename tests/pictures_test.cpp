// Every picture any screen shows exists and renders, through SDL_image as in the game, to a
// non-empty image at the size it is drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/screen_table.h"
#include "content/catalogue.h"
#include "game_fixture.h"

namespace kenali {
namespace {

// The path starts from a directory set by the build, so the pictures are found wherever the test
// is started from.
const std::filesystem::path kPictures = std::filesystem::path(KENALI_SOURCE_DIR) / "assets" / "pictures";

// Share of pixels that are not fully transparent.
double covered_share(SDL_Surface* surface) {
  // RGBA32 puts the bytes in the order red, green, blue, alpha on every machine, so alpha is the
  // fourth byte of each pixel. The conversion makes a new surface, which is freed below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  long covered = 0;
  const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows may be padded, so a row is found by the pitch and not by four times the width. With a
    // pitch of 480, the alpha of x 5, y 2 is at 960 + 20 + 3 = 983.
    for (int x = 0; x < rgba->w; ++x) covered += pixels[y * rgba->pitch + x * 4 + 3] > 0;
  }
  const double share = static_cast<double>(covered) / (rgba->w * rgba->h);
  SDL_FreeSurface(rgba);
  return share;
}

TEST(Pictures, EveryPictureOnEveryScreenRendersAtItsDrawnSize) {
  // Keyed by name, so a picture shared by many screens is rendered once, at the size first met:
  // emplace leaves an existing entry alone.
  std::map<std::string, Picture> used;
  for (const app::ScreenInfo& screen : app::screen_table()) {
    testing::Game game;
    game.world.go_to(screen.id);
    game.run(2);  // a burst of confetti too, where the screen has it
    used.emplace(game.world.background().name, game.world.background());
    for (const auto& instance : game.world.instances()) {
      if (!instance->picture.name.empty()) used.emplace(instance->picture.name, instance->picture);
    }
    // Confetti pieces are kept apart from the instances and need their own pass. Their pictures
    // are square, with the rule's size for both sides.
    for (const Particle& piece : game.world.particles().pieces()) {
      const std::string name(piece.rule->picture);
      used.emplace(name, Picture{name, piece.rule->size, piece.rule->size});
    }
  }
  // What only input brings: the stars of a right answer, and the corner's lock switched on.
  testing::Game quiz;
  quiz.open("laut", "tebak");
  quiz.run(1);
  // In the quiz the score serves as the index of the item asked for, so the item at that index
  // names the right button.
  quiz.tap("answer_button:" +
           std::string(content::item(*content::find_category("laut"), quiz.world.score()).key));
  testing::Game corner;
  corner.world.go_to(app::kParentsCorner);
  corner.run(1);
  corner.tap("lock_switch");
  for (const testing::Game* game : {&quiz, &corner}) {
    for (const auto& instance : game->world.instances()) {
      if (!instance->picture.name.empty()) used.emplace(instance->picture.name, instance->picture);
    }
  }
  // The family's voice shows these only as a take goes on or ends: its signs, the stop button.
  for (const char* sign : {"voice_kept", "voice_too_long", "voice_silent", "voice_no_microphone",
                           "voice_failed", "voice_stop"}) {
    used.emplace(std::string("ui/") + sign, Picture{std::string("ui/") + sign, 120, 120});
  }
  for (const char* name : {"ui/star", "ui/corner_lock_on", "ui/corner_lock_off", "ui/repeat_button",
                           "ui/digit_plus", "ui/digit_equals", "ui/parents_button"}) {
    // Makes sure that the taps above really brought these pictures; one never collected would
    // otherwise go unrendered without a failure.
    EXPECT_TRUE(used.contains(name)) << name;
  }
  // A lower bound, so that a collecting step that finds too little fails instead of leaving only a
  // few files to check.
  EXPECT_GE(used.size(), 72u + 20u);
  for (const auto& [name, picture] : used) {
    const auto file = kPictures / (name + ".svg");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    ASSERT_NE(source, nullptr) << file;
    // The loader takes whole pixels, so a fraction in the size is cut off, and the checks below
    // cut it in the same way.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, static_cast<int>(picture.width),
                                               static_cast<int>(picture.height));
    // The loader leaves the source open. It is closed before the assertion, which would leave the
    // test on a failed load.
    SDL_RWclose(source);
    ASSERT_NE(surface, nullptr) << file << ": " << IMG_GetError();
    EXPECT_EQ(surface->w, static_cast<int>(picture.width)) << file;
    EXPECT_EQ(surface->h, static_cast<int>(picture.height)) << file;
    // For a picture of 120 by 120, which has 14400 pixels, more than 720 must be at least partly
    // opaque.
    EXPECT_GT(covered_share(surface), 0.05) << file << " is (nearly) empty";
    SDL_FreeSurface(surface);
  }
}

TEST(Pictures, FilesKeepToWhatTheGamesSvgRendererDraws) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kPictures)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto svg = text.find("<svg");
    EXPECT_NE(svg, std::string::npos) << entry.path();
    // A missing tag fails here as well, since npos is the largest value there is.
    EXPECT_LT(svg, 4096u) << entry.path() << ": <svg must come within the first 4 KB";
    for (std::string_view banned : {"<text", "<use", "<image", "<filter", "<mask", "<clipPath",
                                    "<pattern", "<style", "class=", "inkscape", "sodipodi"}) {
      // This is a plain text search, so a banned word counts even inside an XML comment.
      EXPECT_EQ(text.find(banned), std::string::npos) << entry.path() << " uses " << banned;
    }
  }
}

}  // namespace
}  // namespace kenali
