// Screens and navigation: taps lead down the tree, Back one level up, sounds stopped where due.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/catalogue.h"
#include "game_fixture.h"

namespace kenali {
namespace {

using testing::Game;

// One row for each mode, so that a new mode needs a row and no new test. The key is the one taps
// use, and the flag says whether Back from that mode's screen must silence the sounds.
struct ModeCase {
  std::string_view mode;
  // Given a category, this returns the screen expected for the mode. The lambdas in the table
  // capture nothing, so they convert to a plain function pointer.
  std::string_view (*screen)(const content::Category&);
  bool back_stops_sounds;
};

const ModeCase kModes[] = {
    {"manual", [](const content::Category& c) { return c.explore_screen; }, false},
    {"otomatis", [](const content::Category& c) { return c.automatic_screen; }, true},
    {"tebak", [](const content::Category& c) { return c.quiz_screen; }, true},
};

TEST(Navigation, EveryModeScreenIsReachedByTapsAndLeftOneLevelPerBack) {
  for (const content::Category& category : content::categories()) {
    for (const ModeCase& mode : kModes) {
      Game game;
      game.open(category.key, mode.mode);
      ASSERT_EQ(game.world.screen(), mode.screen(category)) << category.key << " " << mode.mode;
      // Without the clear, a stop logged on the way in would be counted with the one this Back
      // press may cause.
      game.trace.clear();
      game.back();
      EXPECT_EQ(game.world.screen(), category.menu_screen);
      // Counted right after the first Back, while only the step from the mode screen to the
      // category's menu is in the trace.
      EXPECT_EQ(game.trace.of("stop_all").size(), mode.back_stops_sounds ? 1u : 0u);
      game.back();
      EXPECT_EQ(game.world.screen(), app::kMainMenu);
      // The third Back reaches the title and must not quit yet; only the fourth, pressed on the
      // title itself, ends the game.
      game.back();
      EXPECT_EQ(game.world.screen(), app::kFirstScreen);
      EXPECT_FALSE(game.world.quitting());
      game.back();
      EXPECT_TRUE(game.world.quitting());
    }
  }
}

TEST(Navigation, ScreenEventsNameEachScreenInItsFirstFrame) {
  Game game;
  game.open("laut", "manual");
  const auto screens = game.trace.of("screen");
  // The title and the three screens that open() taps through, each in a frame of its own: the
  // title in frame 1, the mode screen in frame 4.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0].text, "utama");
  EXPECT_EQ(screens[0].frame, 1);
  EXPECT_EQ(screens[1].text, "rm_main");
  EXPECT_EQ(screens[1].frame, 2);  // tapped in frame 1
  EXPECT_EQ(screens[3].text, "rm_hewan_laut_manual");
  EXPECT_EQ(screens[3].frame, 4);
}

TEST(Navigation, BackOnTheTitleScreenQuitsOnceThoughTwoObjectsCarryIt) {
  Game game;
  game.back();
  EXPECT_TRUE(game.world.quitting());
  EXPECT_EQ(game.trace.of("quit").size(), 1u);
  // A second quit might come a frame late, so the count is taken again after three more frames.
  game.run(3);
  EXPECT_EQ(game.trace.of("quit").size(), 1u);
}

TEST(Navigation, ANameStartedOnAnExploreScreenPlaysOnThroughTwoBackPresses) {
  Game game;
  game.open("musik", "manual");
  game.tap("explore_item:biola");
  game.back();
  game.back();
  EXPECT_EQ(game.world.screen(), app::kMainMenu);
  EXPECT_TRUE(game.sound.is_playing("biola"));
  EXPECT_TRUE(game.trace.of("stop_all").empty());
  // The name is left to finish by itself. One sound_end shows that it ran to its end, since a
  // stopped sound logs none.
  game.run(20);
  EXPECT_EQ(game.trace.of("sound_end", "biola").size(), 1u);
}

TEST(Navigation, BackOnAutomaticOrQuizScreenSilencesEverySound) {
  for (std::string_view mode : {"otomatis", "tebak"}) {
    Game game;
    game.open("tubuh", "manual");
    // The name starts on the explore screen, whose Back lets it play on, so the mode screen has to
    // silence a sound it did not start itself.
    game.tap("explore_item:telinga");
    game.back();
    game.tap(std::string("mode_button:") + std::string(mode));
    game.run(2);
    // If the name had already ended here, the zero count after Back would prove nothing.
    ASSERT_TRUE(game.sound.is_playing("telinga"));
    game.back();
    EXPECT_EQ(game.world.screen(), "rm_tubuh");
    EXPECT_EQ(game.sound.playing_count(), 0u) << mode;
    game.run(30);
    EXPECT_TRUE(game.trace.of("sound_end", "telinga").empty()) << "stopped, not ended";
  }
}

TEST(Navigation, EnteringAModeScreenAgainStartsItAfresh) {
  Game game;
  game.open("olahraga", "otomatis");
  // The clock must move well away from its starting value first, or the zero checked below would
  // say nothing about a reset.
  game.run(100);
  EXPECT_GT(game.world.time(), 3);
  game.back();
  game.tap("mode_button:otomatis");
  EXPECT_EQ(game.world.time(), 0);  // the controller's creation reset it
  game.trace.clear();
  // One frame after the new start the first name is heard again, so the screen does not go on from
  // where it was left.
  game.run(1);
  EXPECT_EQ(game.trace.texts("sound"), (std::vector<std::string>{"bolabasket"}));
}

TEST(Navigation, APressOffEveryPictureDoesNothing) {
  Game game;
  game.tap("start_button");
  game.world.press(640, 780);  // the bottom band, where nothing stands
  game.run(1);
  EXPECT_EQ(game.world.screen(), app::kMainMenu);
  const auto taps = game.trace.of("tap");
  ASSERT_EQ(taps.size(), 2u);
  // The press is still logged as a tap, after the one on the start button, but with an empty text
  // because it met no object.
  EXPECT_EQ(taps[1].text, "");
}

TEST(Navigation, EachScreenHasExactlyOneBackRuleAndCarriersStandOnIt) {
  for (const app::ScreenInfo& screen : app::screen_table()) {
    Game game;
    game.world.go_to(screen.id);
    game.world.press_back();  // the jump is for the test; the Back press lands on the new screen
    game.run(1);
    ASSERT_EQ(game.world.screen(), screen.id);
    for (std::string_view carrier : screen.back_carriers) {
      // An empty entry is an unused place in the list; a name that is given must be an object
      // found on that screen.
      if (!carrier.empty()) {
        EXPECT_NE(game.world.find(carrier), nullptr) << screen.id;
      }
    }
    game.back();
    // An empty back_to marks a screen where Back leaves the game instead of leading to another
    // screen.
    if (screen.back_to.empty()) {
      EXPECT_TRUE(game.world.quitting());
    } else {
      EXPECT_EQ(game.world.screen(), screen.back_to) << screen.id;
    }
  }
  // Screens for grown-ups are left out of the count, so adding or removing a child's screen means
  // changing the number below.
  const auto child_screens = std::count_if(app::screen_table().begin(), app::screen_table().end(),
                                           [](const auto& screen) { return !screen.grown_ups; });
  EXPECT_EQ(child_screens, 26);
}

TEST(Explore, EveryPictureSpeaksItsOwnNameAndChangesNothingElse) {
  for (const content::Category& category : content::categories()) {
    Game game;
    game.open(category.key, "manual");
    const auto time = game.world.time();
    const int score = game.world.score();
    for (const content::Item& item : category.items) {
      // Cleared for each picture, so the trace must hold exactly one sound, the name of the
      // picture just tapped.
      game.trace.clear();
      game.tap("explore_item:" + std::string(item.key));
      EXPECT_EQ(game.trace.texts("sound"), (std::vector<std::string>{std::string(item.key)}));
      EXPECT_TRUE(game.trace.of("global").empty());
      EXPECT_EQ(game.world.screen(), category.explore_screen);
    }
    EXPECT_EQ(game.world.time(), time);
    EXPECT_EQ(game.world.score(), score);
  }
}

TEST(Explore, TapsAreNeverIgnoredAndNamesOverlap) {
  Game game;
  game.open("bunga", "manual");
  game.tap("explore_item:mawar");
  game.tap("explore_item:mawar");
  game.tap("explore_item:melati");
  // The second tap on mawar comes while the first may still sound. It starts the name once more
  // instead of being dropped, and the order of the taps is kept.
  EXPECT_EQ(game.trace.texts("sound"), (std::vector<std::string>{"mawar", "mawar", "melati"}));
  EXPECT_TRUE(game.sound.is_playing("mawar"));
  EXPECT_TRUE(game.sound.is_playing("melati"));
  EXPECT_TRUE(game.trace.of("stop_all").empty());
}

}  // namespace
}  // namespace kenali
