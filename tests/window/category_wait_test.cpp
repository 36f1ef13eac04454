// A press on a category whose files are still coming waits for them under a filling ring, and
// opens the category once they are in; every other press passes at once.
#include "runner/window/category_wait.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace kenali::window {
namespace {

class StubFiles final : public ArrivingFiles {
 public:
  // A category not listed in shares counts as fully arrived, so a test names only those still
  // coming. The language is noted for the test that checks it.
  double share_in(std::string_view category, Language language) override {
    asked_language = language;
    const auto found = shares.find(std::string(category));
    return found == shares.end() ? 1 : found->second;
  }
  // Every call is appended, so asking twice for one category would show in the list.
  void wanted(std::string_view category, Language) override { wanted_list.emplace_back(category); }

  std::map<std::string, double> shares;
  std::vector<std::string> wanted_list;
  Language asked_language = Language::indonesian;
};

class DrawnNames final : public Renderer {
 public:
  // Keeps the names in drawing order and drops position, scale and the rest.
  void draw(const Picture& picture, double, double, double, double, double) override {
    names.push_back(picture.name);
  }
  std::vector<std::string> names;
};

// Begins on the main menu, one tap past the start screen. wait holds the address of files and is
// therefore declared after it.
struct MainMenu : ::testing::Test {
  MainMenu() { game.tap("start_button"); }
  const Instance& button(std::string_view category) {
    return *game.world.find("category_button:" + std::string(category));
  }
  // Delivers what the wait lets through into the next frame, as the frame loop does.
  void deliver_ready() {
    // ready() gives the press back only once the files are in; until then a frame simply runs
    // without one.
    if (const auto press = wait.ready(game.world)) {
      game.world.press(press->x, press->y);
      game.world.release();
    }
    game.run();
  }
  testing::Game game;
  StubFiles files;
  CategoryWait wait{&files};
};

TEST_F(MainMenu, APressOnACategoryStillComingOpensItOnceItsFilesAreIn) {
  ASSERT_EQ(game.world.screen(), "rm_main");
  files.shares["musik"] = 0.3;
  const Instance& musik = button("musik");
  const std::size_t taps = game.trace.of("tap").size();
  // The press is ten units off the button's centre, so the whole button must count and not just
  // its position.
  ASSERT_TRUE(wait.hold(game.world, musik.x + 10, musik.y));
  EXPECT_EQ(files.wanted_list, std::vector<std::string>{"musik"});
  for (int i = 0; i < 5; ++i) deliver_ready();
  EXPECT_EQ(game.world.screen(), "rm_main");
  EXPECT_EQ(game.trace.of("tap").size(), taps) << "the game saw the held press";

  DrawnNames drawn;
  wait.draw(drawn);
  // 0.3 of 12 is 3.6, and only whole beads are drawn, after the ring.
  const std::vector<std::string> ring{"ui/lock_ring", "ui/lock_bead", "ui/lock_bead", "ui/lock_bead"};
  EXPECT_EQ(drawn.names, ring) << "3 of 12 beads for 30 %";

  files.shares["musik"] = 1;
  deliver_ready();
  EXPECT_EQ(game.world.screen(), "rm_musik");
  EXPECT_FALSE(wait.waiting());
  DrawnNames after;
  wait.draw(after);
  EXPECT_TRUE(after.names.empty());
}

TEST_F(MainMenu, PressesThatNeedNothingMorePassAtOnce) {
  files.shares["musik"] = 0.5;
  files.shares["laut"] = 1;
  const Instance& laut = button("laut");
  EXPECT_FALSE(wait.hold(game.world, laut.x, laut.y)) << "a category that has arrived";
  // This point lies on no button, so there is no category to wait for, though musik is still
  // incomplete.
  EXPECT_FALSE(wait.hold(game.world, 5, 790)) << "a press on no button";
  CategoryWait no_files(nullptr);
  const Instance& musik = button("musik");
  EXPECT_FALSE(no_files.hold(game.world, musik.x, musik.y)) << "every file there from the start";
  // Nothing was held, so nothing may have been asked for ahead of its turn either.
  EXPECT_TRUE(files.wanted_list.empty());
}

TEST_F(MainMenu, AnotherPressBackOrAnotherScreenLetsTheHeldPressGo) {
  files.shares["musik"] = 0.5;
  const Instance& musik = button("musik");
  const Instance& laut = button("laut");

  ASSERT_TRUE(wait.hold(game.world, musik.x, musik.y));
  // laut is not in shares and so has arrived. The press is passed on, and the held one on musik is
  // dropped, or it would open a second category later.
  EXPECT_FALSE(wait.hold(game.world, laut.x, laut.y));
  EXPECT_FALSE(wait.waiting()) << "a press elsewhere";

  ASSERT_TRUE(wait.hold(game.world, musik.x, musik.y));
  wait.let_go();
  EXPECT_FALSE(wait.waiting()) << "Back";

  ASSERT_TRUE(wait.hold(game.world, musik.x, musik.y));
  game.back();
  ASSERT_EQ(game.world.screen(), "utama");
  // The files arrive only after the screen has changed; the late press must not land on whatever
  // is now at that place.
  files.shares["musik"] = 1;
  EXPECT_FALSE(wait.ready(game.world).has_value()) << "the screen it was pressed on has gone";
  EXPECT_FALSE(wait.waiting());
}

TEST_F(MainMenu, TheWaitAsksInTheLanguageTheGameSpeaks) {
  game.world.set_language(Language::english);
  files.shares["musik"] = 0.5;
  const Instance& musik = button("musik");
  ASSERT_TRUE(wait.hold(game.world, musik.x, musik.y));
  // The stub starts out with Indonesian, so English can only have come from the world through
  // hold().
  EXPECT_EQ(files.asked_language, Language::english);
}

}  // namespace
}  // namespace kenali::window
