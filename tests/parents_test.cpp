// The grown-ups' gate, the parents' corner behind it, and the store links under the lock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/layout.h"
#include "game_fixture.h"
#include "parents/gate.h"

namespace kenali {
namespace {

using testing::Game;

// The page that the third store icon, promo_button:3, must open.
constexpr std::string_view kMossGarden =
    "https://play.google.com/store/apps/details?id=com.quenvari.mossgarden";

// The answer of the gate now showing, as its trace event gives it.
int gate_answer(const Game& game) {
  // The trace keeps every gate opened so far in the game, so the last event belongs to the one now
  // showing.
  const auto gates = game.trace.of("gate");
  EXPECT_FALSE(gates.empty()) << "no gate was drawn";
  // EXPECT_FALSE lets the function go on, and calling back() on an empty list would be undefined.
  // The -1 is no possible answer.
  if (gates.empty()) return -1;
  return static_cast<int>(gates.back().integer("answer").value_or(-1));
}

// Types a number on the gate's keys, one key a frame.
void type(Game& game, int number) {
  for (char digit : std::to_string(number)) {
    // The gate closes at the last right digit or the first wrong one, and its keys go with it, so
    // typing stops as soon as another screen shows.
    if (game.world.screen() != app::kGate) return;
    game.tap("gate_answer:" + std::string(1, digit));
  }
}

// Only the last argument matters here; those before it are spelled out because it can be reached
// only by position.
Game locked_game(std::uint64_t seed = 7) {
  return Game({}, seed, 800, {}, testing::fixed_length, /*parental_lock=*/true);
}

TEST(Gate, TheRightAnswerOpensTheCornerAndTheTaskIsASumOfNumerals) {
  Game game;
  game.tap("parents_button");
  ASSERT_EQ(game.world.screen(), app::kGate);
  const auto gate = game.trace.of("gate").at(0);
  const auto first = gate.integer("first").value();
  const auto second = gate.integer("second").value();
  EXPECT_EQ(gate.integer("answer"), first + second);
  // The bounds on both numbers and on their sum keep the answer at exactly two digits, which the
  // other tests rely on when they split it into a first and a second key.
  EXPECT_GE(first, 10) << "the first number has two digits";
  EXPECT_LE(second, 9) << "the second has one";
  // The answer always has two digits, so a tap at random passes one time in a hundred.
  EXPECT_GE(first + second, 10);
  EXPECT_LE(first + second, 99);
  for (int digit = 0; digit <= 9; ++digit) {
    EXPECT_NE(game.world.find("gate_answer:" + std::to_string(digit)), nullptr) << digit;
  }
  type(game, static_cast<int>(first + second));
  EXPECT_EQ(game.world.screen(), app::kParentsCorner);
  // Passing the gate by the parents' button opens no page and makes no sound.
  EXPECT_TRUE(game.trace.of("url").empty());
  EXPECT_TRUE(game.trace.of("sound").empty());
}

TEST(Gate, AnyWrongKeyClosesItAndBackDoesToo) {
  // 0 and 1 are the place of the wrong digit, and 2 stands for Back. With the answer 47, the first
  // round taps 5, the second taps 4 and then 8, and the third types nothing.
  for (int wrong_at = 0; wrong_at < 3; ++wrong_at) {
    Game game;
    game.tap("parents_button");
    const std::string answer = std::to_string(gate_answer(game));
    if (wrong_at < 2) {
      // The right digits up to wrong_at, then the next digit up from the right one.
      for (int i = 0; i < wrong_at; ++i) game.tap("gate_answer:" + std::string(1, answer[i]));
      const int right = answer[static_cast<std::size_t>(wrong_at)] - '0';
      // The remainder keeps this a single key: after 9 comes 0.
      game.tap("gate_answer:" + std::to_string((right + 1) % 10));
    } else {
      game.back();
    }
    EXPECT_EQ(game.world.screen(), app::kFirstScreen) << wrong_at;
    // The trace is searched as well as the present screen, so a corner shown only in passing would
    // be caught too.
    EXPECT_TRUE(game.trace.of("screen", std::string(app::kParentsCorner)).empty()) << wrong_at;
    // Closed, the gate opens again with a new task and nothing of the last try.
    game.tap("parents_button");
    type(game, gate_answer(game));
    EXPECT_EQ(game.world.screen(), app::kParentsCorner) << wrong_at;
  }
}

TEST(Gate, ATapBesideTheKeysNeitherClosesNorPassesIt) {
  Game game;
  game.tap("parents_button");
  game.world.press(640, 760);
  game.world.release();
  game.run(5);
  EXPECT_EQ(game.world.screen(), app::kGate);
}

TEST(Gate, TheTaskIsDrawnAnewEachTimeAndFollowsTheSeed) {
  // Opens and leaves the gate six times in one game with the given seed and returns the tasks in
  // order, so whole runs can be compared.
  auto tasks_of = [](std::uint64_t seed) {
    Game game({}, seed);
    std::vector<std::pair<std::int64_t, std::int64_t>> tasks;
    for (int i = 0; i < 6; ++i) {
      game.tap("parents_button");
      const auto gate = game.trace.of("gate").back();
      tasks.emplace_back(gate.integer("first").value(), gate.integer("second").value());
      game.back();
    }
    return tasks;
  };
  const auto seven = tasks_of(7);
  EXPECT_EQ(tasks_of(7), seven) << "one seed, one run";
  // Six tasks are drawn and more than three must differ; this leaves room for a chance repeat.
  EXPECT_GT(std::set(seven.begin(), seven.end()).size(), 3u) << "a new task at each opening";
  EXPECT_NE(tasks_of(8), seven);
}

TEST(Gate, TasksCoverTheirWholeRange) {
  headless::SeededRandom random(11);
  std::set<int> firsts;
  std::set<int> seconds;
  // Enough draws for the rarest values to turn up, the two ends of each range among them. The
  // fixed seed makes the outcome the same in every run.
  for (int i = 0; i < 5000; ++i) {
    const parents::GateTask task = parents::draw_gate_task(random);
    firsts.insert(task.first);
    seconds.insert(task.second);
  }
  EXPECT_EQ(*firsts.begin(), parents::kSmallestFirst);
  EXPECT_EQ(*firsts.rbegin(), parents::kLargestFirst);
  // With both ends already checked, this count shows that there are no gaps: a range from 10 to 12
  // would need three different values.
  EXPECT_EQ(firsts.size(), static_cast<std::size_t>(parents::kLargestFirst - parents::kSmallestFirst + 1));
  EXPECT_EQ(*seconds.begin(), parents::kSmallestSecond);
  EXPECT_EQ(*seconds.rbegin(), parents::kLargestSecond);
}

TEST(ParentalLock, AStoreIconOpensTheGateAndOnlyTheRightAnswerOpensItsPage) {
  Game game = locked_game();
  game.tap("promo_button:3");
  ASSERT_EQ(game.world.screen(), app::kGate);
  const int answer = gate_answer(game);
  // Dividing by 10 gives the first digit, and the next one up is wrong for certain: 47 gives 5,
  // and 95 gives 0 because of the remainder.
  game.tap("gate_answer:" + std::to_string((answer / 10 + 1) % 10));
  EXPECT_EQ(game.world.screen(), app::kFirstScreen);
  EXPECT_TRUE(game.addresses.opened.empty()) << "a wrong answer opens nothing";

  game.tap("promo_button:3");
  // The wrong key closed the first gate and this opening has a new task, so the answer must be
  // read again.
  const std::string right = std::to_string(gate_answer(game));
  game.tap("gate_answer:" + right.substr(0, 1));
  EXPECT_TRUE(game.addresses.opened.empty()) << "half the answer opens nothing";
  game.tap("gate_answer:" + right.substr(1, 1));
  const auto urls = game.trace.of("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].text, kMossGarden);
  // The page opens while the press is being handled, not a frame later when the screen changes.
  EXPECT_EQ(urls[0].frame, game.trace.of("tap").back().frame) << "at the press of the last key";
  EXPECT_EQ(game.addresses.opened.size(), 1u);
  game.run(1);
  EXPECT_EQ(game.world.screen(), app::kFirstScreen) << "the title comes back";
  EXPECT_TRUE(game.trace.of("sound").empty());
  EXPECT_TRUE(game.trace.of("global", "score").empty());

  // The parents' button after a store icon leads to the corner, not to a page.
  game.tap("parents_button");
  type(game, gate_answer(game));
  EXPECT_EQ(game.world.screen(), app::kParentsCorner);
  // Still one: the page wanted by the earlier store icon must not be remembered when the gate is
  // next opened for the corner.
  EXPECT_EQ(game.addresses.opened.size(), 1u);
}

TEST(ParentsCorner, TheFlagsSwitchTheLanguageAndTheChoiceIsKept) {
  Game game;
  game.tap("parents_button");
  type(game, gate_answer(game));
  ASSERT_EQ(game.world.screen(), app::kParentsCorner);
  // Both pointers are used again after the taps below, which is possible because those taps stay
  // on this screen.
  const Instance* id = game.world.find("corner_language:id");
  const Instance* en = game.world.find("corner_language:en");
  ASSERT_TRUE(id && en);
  EXPECT_GT(id->alpha, en->alpha) << "the flag of the language spoken stands out";
  game.tap("corner_language:en");
  EXPECT_EQ(game.world.language(), Language::english);
  EXPECT_EQ(game.trace.texts("language"), (std::vector<std::string>{"en"}));
  EXPECT_EQ(game.trace.texts("sound"), (std::vector<std::string>{"halo"}));
  // What is kept for the next start is recorded one entry per save, so the list shows how often as
  // well as what was saved.
  EXPECT_EQ(game.memory.languages, (std::vector<Language>{Language::english}));
  game.run(1);
  EXPECT_GT(en->alpha, id->alpha);
  game.tap("corner_language:en");  // the language spoken: hello again, nothing switched
  EXPECT_EQ(game.trace.texts("language").size(), 1u);
  // Tapping the language already spoken must not save it a second time.
  EXPECT_EQ(game.memory.languages.size(), 1u);
}

TEST(ParentsCorner, TheLockSwitchTurnsTheStoreLinksGateOnAndOffAndIsKept) {
  Game game;
  game.tap("parents_button");
  type(game, gate_answer(game));
  const Instance* lock = game.world.find("lock_switch");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->picture.name, "ui/corner_lock_off");
  game.tap("lock_switch");
  EXPECT_EQ(lock->picture.name, "ui/corner_lock_on");
  // Each switch adds an entry, so the list later reads true and then false.
  EXPECT_EQ(game.memory.locks, (std::vector<bool>{true}));
  ASSERT_EQ(game.trace.of("parental_lock").size(), 1u);
  game.tap("home_button");
  ASSERT_EQ(game.world.screen(), app::kFirstScreen);
  game.tap("promo_button:1");
  EXPECT_EQ(game.world.screen(), app::kGate) << "the lock is on at once";
  EXPECT_TRUE(game.addresses.opened.empty());

  // Back closes the gate and leads to the title, where the parents' button stands; the corner can
  // then be reached only through a new task.
  game.back();
  game.tap("parents_button");
  type(game, gate_answer(game));
  game.tap("lock_switch");
  EXPECT_EQ(game.memory.locks, (std::vector<bool>{true, false}));
  game.back();  // Back leads to the title too
  ASSERT_EQ(game.world.screen(), app::kFirstScreen);
  game.tap("promo_button:1");
  // The tap made under the lock opened nothing, so this one page belongs to the last tap alone.
  EXPECT_EQ(game.addresses.opened.size(), 1u) << "off again, the icon opens its page";
}

TEST(ParentsCorner, TheVoiceButtonLeadsToTheVoiceScreenWhereThereIsOne) {
  Game game;
  game.tap("parents_button");
  type(game, gate_answer(game));
  const Instance* voice = game.world.find("voice_button");
  // The voice screen is not in every screen table. Without it the button must be missing too, or
  // it would lead nowhere.
  if (!app::find_screen(app::kVoiceScreen)) {
    EXPECT_EQ(voice, nullptr);
    return;
  }
  ASSERT_NE(voice, nullptr);
  game.tap("voice_button");
  EXPECT_EQ(game.world.screen(), app::kVoiceScreen);
}

TEST(ParentsButton, StandsClearOfEveryOtherButtonOfTheTitleAndOfTheBannerBand) {
  Game game;
  const Instance* parents = game.world.find("parents_button");
  ASSERT_NE(parents, nullptr);
  // An object's position is the middle of its picture. The box is given as left, top, right and
  // bottom: a picture 100 wide at x 640 reaches from 590 to 690.
  auto box = [](const Instance& i) {
    return std::array<double, 4>{i.x - i.picture.width / 2, i.y - i.picture.height / 2,
                                 i.x + i.picture.width / 2, i.y + i.picture.height / 2};
  };
  const auto p = box(*parents);
  // y grows downwards, so the button's lower edge must end above the band at the bottom of the
  // canvas.
  EXPECT_LE(p[3], kCanvasHeight - app::kBannerBand);
  EXPECT_GE(p[0], 0);
  EXPECT_GE(p[1], 0);
  for (const auto& other : game.world.instances()) {
    if (other.get() == parents || other->picture.name.empty()) continue;
    if (other->picture.width >= kCanvasWidth) continue;  // a background-sized picture
    const auto o = box(*other);
    // Boxes overlap only if they do so both across and down. The comparisons are strict, so two
    // buttons whose edges just touch still pass.
    const bool overlap = p[0] < o[2] && o[0] < p[2] && p[1] < o[3] && o[1] < p[3];
    EXPECT_FALSE(overlap) << other->name();
  }
}

}  // namespace
}  // namespace kenali
