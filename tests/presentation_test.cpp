// The automatic presentation: names on schedule, and the pulse of the named picture.
#include <gtest/gtest.h>

#include <map>

#include "content/catalogue.h"
#include "game_fixture.h"

namespace kenali {
namespace {

using testing::Game;

// Opens a category's automatic screen; frames are then counted from the screen's frame 1.
struct Presentation {
  explicit Presentation(std::string_view category) {
    game.open(category, "otomatis");
    // Opening has already used up some frames, so the next one to run is the screen's frame 1. A
    // traced frame f is screen frame f - first + 1.
    first = game.world.frame() + 1;
    // Drops what the walk to this screen recorded, so the counts below begin with the presentation
    // itself.
    game.trace.clear();
  }
  Frame screen_frame() const { return game.world.frame() - first + 1; }
  // Looked up afresh at each call and dereferenced unchecked: the key must belong to the open
  // category.
  const Instance& item(std::string_view key) const {
    return *game.world.find("pulse_item:" + std::string(key));
  }
  Game game;
  Frame first = 0;
};

TEST(Presentation, EveryScheduleSpeaksItsNamesInOrderAtTheirFramesAndThenNothing) {
  // Ticks come every 30 frames, from frame 1, so a name at tick t is due in frame 30 * (t - 1) +
  // 1: tick 4 gives 91, tick 34 gives 991.
  const std::map<std::string_view, std::vector<Frame>> expected{
      {"olahraga", {1, 91, 181, 271, 361, 421, 511, 601, 691, 781, 871, 991}},
      {"musik", {1, 61, 121, 211, 301, 361, 421, 481, 541, 601, 661, 721}},
      {"elektronik", {1, 91, 151, 211, 271, 391, 451, 511, 601, 691, 751, 841}},
      {"tubuh", {1, 61, 121, 181, 241, 331, 391, 451, 511, 571, 661, 751}},
      {"laut", {1, 61, 151, 211, 301, 391, 481, 571, 661, 751, 841, 931}},
      {"bunga", {1, 91, 181, 271, 361, 451, 541, 631, 721, 811, 901, 991}},
  };
  for (const content::Category& category : content::categories()) {
    Presentation p(category.key);
    // Runs well past the latest name, at 991, so that a repeated or extra one would show up in the
    // count.
    p.game.run(1500);
    const auto sounds = p.game.trace.of("sound");
    ASSERT_EQ(sounds.size(), 12u) << category.key;
    for (std::size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(sounds[i].text, category.items[i].key);
      // at() throws for a category without a row above, so a new category cannot pass untested.
      EXPECT_EQ(sounds[i].frame - p.first + 1, expected.at(category.key)[i]) << sounds[i].text;
    }
    EXPECT_EQ(p.game.world.time(), 50);  // ticking on after the last name
  }
}

TEST(Presentation, PulseFactorSwingsBetween045And105) {
  Presentation p("olahraga");
  std::vector<double> factors;
  for (int n = 0; n < 90; ++n) {
    p.game.run(1);
    factors.push_back(p.item("bolabasket").xscale);
    EXPECT_DOUBLE_EQ(p.item("bolabasket").alpha, p.item("bolabasket").xscale);
    EXPECT_DOUBLE_EQ(p.item("bolabasket").yscale, p.item("bolabasket").xscale);
  }
  // The factor climbs 0.05 a frame from 0.45 to 1.05 in 12 frames and falls back in 12 more, a
  // period of 24. Hence the peaks at indexes 12 and 36 and the low at 24.
  EXPECT_NEAR(factors[0], 0.45, 1e-9);
  EXPECT_NEAR(factors[1], 0.50, 1e-9);
  EXPECT_NEAR(factors[11], 1.00, 1e-9);
  EXPECT_NEAR(factors[12], 1.05, 1e-9);
  EXPECT_NEAR(factors[13], 1.00, 1e-9);
  EXPECT_NEAR(factors[24], 0.45, 1e-9);
  EXPECT_NEAR(factors[36], 1.05, 1e-9);
  for (double f : factors) {
    EXPECT_GT(f, 0.449);
    EXPECT_LT(f, 1.051);
  }
}

TEST(Presentation, SizeReturnsAtWindowEndAndTheLastOpacityStays) {
  struct Case {
    std::string_view category, key;
    Frame window_end_frame;
    // The factor of the window's last pulsing frame. A window of n frames ends at index (n - 1) %
    // 24 of the swing: 30 frames give 5, so 0.45 + 5 * 0.05 = 0.70; 90 give 17, five steps below
    // the peak, so 0.80.
    double opacity;
  };
  const Case cases[] = {
      {"musik", "biola", 31, 0.70},                 // 1 tick
      {"musik", "harpa", 361, 1.00},                // 2 ticks
      {"olahraga", "bolabasket", 91, 0.80},         // 3 ticks
      {"olahraga", "rakettenislapangan", 991, 0.50},  // 4 ticks
      {"elektronik", "mesincuci", 391, 0.50},
  };
  for (const Case& c : cases) {
    Presentation p(c.category);
    // window_end_frame is the first frame after the window, so this stops on the last one that
    // pulses.
    p.game.run(static_cast<int>(c.window_end_frame - 1));
    EXPECT_NE(p.item(c.key).xscale, 1.0) << c.key << " still pulses in its window's last frame";
    p.game.run(1);
    // Compared exactly, because the size is set back to 1 and not merely left near it; the opacity
    // keeps its pulse value.
    EXPECT_EQ(p.item(c.key).xscale, 1.0) << c.key;
    EXPECT_EQ(p.item(c.key).yscale, 1.0);
    EXPECT_NEAR(p.item(c.key).alpha, c.opacity, 1e-9) << c.key;
    p.game.run(300);
    EXPECT_NEAR(p.item(c.key).alpha, c.opacity, 1e-9) << c.key;
  }
}

TEST(Presentation, HighlightHandsOverAtASharedTick) {
  Presentation p("olahraga");
  p.game.run(91);  // tick 4
  EXPECT_EQ(p.item("bolabasket").xscale, 1.0);
  // The new picture starts its own swing at the low point instead of taking over the 0.80 of the
  // old one.
  EXPECT_NEAR(p.item("bolabowling").xscale, 0.45, 1e-9);
}

TEST(Presentation, NoPictureMovesInTheGapsAfterOneTickWindows) {
  Presentation p("musik");
  p.game.run(31);  // tick 2: biola is restored in this frame
  p.game.trace.clear();
  // Covers frames 32 to 60, since the second name and its pulse are due in frame 61.
  p.game.run(29);
  EXPECT_TRUE(p.game.trace.of("draw").empty());
}

TEST(Presentation, NothingChangesAfterTheLastWindowEnds) {
  Presentation p("olahraga");
  p.game.run(1081);  // the first frame of tick 37
  EXPECT_EQ(p.item("rakettenismeja").xscale, 1.0);
  p.game.trace.clear();
  p.game.run(2000);
  EXPECT_TRUE(p.game.trace.of("draw").empty());
  EXPECT_TRUE(p.game.trace.of("sound").empty());
}

TEST(Presentation, ItemsWithoutAGivenWindowPulseFromTheirTickToTheNextName) {
  const struct {
    std::string_view category, key;
    Frame tick_frame, next_frame;
  } cases[] = {{"elektronik", "telephone", 511, 601}, {"tubuh", "hidung", 61, 121},
               {"laut", "lumbalumba", 841, 931},     {"bunga", "bangkai", 181, 271}};
  for (const auto& c : cases) {
    Presentation p(c.category);
    p.game.run(static_cast<int>(c.tick_frame - 1));
    EXPECT_EQ(p.item(c.key).xscale, 1.0) << c.key;
    p.game.run(1);
    EXPECT_NEAR(p.item(c.key).xscale, 0.45, 1e-9) << c.key;
    // Ends one frame before the next name: for telephone 511 + 89 = 600, still inside its window.
    p.game.run(static_cast<int>(c.next_frame - c.tick_frame - 1));
    EXPECT_NE(p.item(c.key).xscale, 1.0) << c.key;
    p.game.run(1);
    EXPECT_EQ(p.item(c.key).xscale, 1.0) << c.key;
  }
}

TEST(Presentation, DrawEventsTraceThePulse) {
  Presentation p("laut");
  p.game.run(2);
  const auto draws = p.game.trace.of("draw");
  // One draw a frame, for the picture that pulses; the eleven at rest record none.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].text, "pulse_item:singalaut");
  EXPECT_EQ(draws[0].frame, p.first);
}

TEST(Presentation, ATimeLeftByAnotherScreenNeverShows) {
  Game game;
  game.open("bunga", "tebak");
  // The quiz ticks every 60 frames, so 700 frames bring the time to 12. Carried over, that would
  // make the presentation's first tick 13, where the fifth name is due, not the first.
  game.run(700);
  EXPECT_GE(game.world.time(), 12);
  game.back();
  game.tap("mode_button:otomatis");
  game.trace.clear();
  game.run(1);
  EXPECT_EQ(game.trace.texts("sound"), (std::vector<std::string>{"anggrek"}));
  EXPECT_EQ(game.world.time(), 1);
}

}  // namespace
}  // namespace kenali
