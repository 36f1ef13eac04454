// What a child sees of a tap: bounces, shakes, the stars of a right answer, and the quiz's
// repeat-question button. None of it may touch sound order, time or score.
#include <gtest/gtest.h>

#include <vector>

#include "app/layout.h"
#include "content/catalogue.h"
#include "game_fixture.h"
#include "modes/picture_motion.h"
#include "modes/quiz/star_burst.h"

namespace kenali {
namespace {

using testing::Game;
using testing::questions_of;

struct Look {
  double xscale, yscale, offset_x;
  bool at_rest() const { return xscale == 1 && yscale == 1 && offset_x == 0; }
};

Look look_of(const Instance& picture) { return {picture.xscale, picture.yscale, picture.offset_x}; }

// How the picture looks in the tap's frame and each one after, for frames frames in all.
std::vector<Look> watch(Game& game, std::string_view name, int frames) {
  std::vector<Look> seen{look_of(*game.world.find(name))};
  for (int i = 1; i < frames; ++i) {
    game.run(1);
    seen.push_back(look_of(*game.world.find(name)));
  }
  return seen;
}

int live(const Game& game, std::string_view kind) {
  int count = 0;
  for (const auto& instance : game.world.instances()) {
    count += !instance->removed() && instance->kind() == kind;
  }
  return count;
}

TEST(Bounce, AnExplorePictureSquashesAndStretchesThenIsExactlyAtRestAgain) {
  Game game;
  game.open("musik", "manual");
  game.tap("explore_item:biola");
  const std::vector<Look> seen = watch(game, "explore_item:biola", kMotionFrames + 3);
  EXPECT_GT(seen[0].xscale, 1.1) << "squashed, wider, in the frame of the tap";
  EXPECT_LT(seen[0].yscale, 0.9);
  bool stretched = false;
  for (int i = 0; i < kMotionFrames - 1; ++i) {
    EXPECT_FALSE(seen[static_cast<std::size_t>(i)].at_rest()) << "frame " << i;
    stretched = stretched || seen[static_cast<std::size_t>(i)].yscale > 1.05;
  }
  EXPECT_TRUE(stretched);
  for (std::size_t i = kMotionFrames - 1; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].at_rest()) << "frame " << i << ": exactly 1, not nearly";
  }
  EXPECT_EQ(game.world.find("explore_item:biola")->offset_x, 0);
}

TEST(Bounce, ASecondTapStartsItOverAndOnlyTheTappedPictureMoves) {
  Game game;
  game.open("laut", "manual");
  game.tap("explore_item:kudalaut");
  const Look first = look_of(*game.world.find("explore_item:kudalaut"));
  game.run(5);
  game.trace.clear();
  game.tap("explore_item:kudalaut");
  const std::vector<Look> again = watch(game, "explore_item:kudalaut", kMotionFrames + 1);
  EXPECT_EQ(again[0].xscale, first.xscale);
  EXPECT_EQ(again[0].yscale, first.yscale);
  EXPECT_FALSE(again[kMotionFrames - 2].at_rest()) << "a full bounce from the second tap";
  EXPECT_TRUE(again[kMotionFrames - 1].at_rest());
  for (const auto& draw : game.trace.of("draw")) EXPECT_EQ(draw.text, "explore_item:kudalaut");
  EXPECT_EQ(game.trace.texts("sound"), (std::vector<std::string>{"kudalaut"}));
  EXPECT_TRUE(game.trace.of("global").empty());
}

struct Quiz {
  explicit Quiz(std::string_view key, std::set<std::string, std::less<>> failing = {})
      : game(std::move(failing)), category(*content::find_category(key)) {
    game.open(key, "tebak");
    game.run(1);  // the first question
  }
  std::string button(int number) const {
    return "answer_button:" + std::string(content::item(category, number).key);
  }
  std::string question(int number) const {
    return std::string(content::item(category, number).question_sound);
  }
  Game game;
  const content::Category& category;
};

TEST(AnswerSeen, ARightAnswerBouncesAndItsStarsAreGoneByTheEndOfBenar) {
  Quiz quiz("bunga");
  const int asked = quiz.game.world.score();
  const Frame opened = quiz.game.trace.of("screen").back().frame;
  quiz.game.trace.clear();
  quiz.game.tap(quiz.button(asked));
  const Frame tapped = quiz.game.world.frame();
  EXPECT_EQ(live(quiz.game, "star"), quiz::kStarsPerBurst);
  EXPECT_FALSE(look_of(*quiz.game.world.find(quiz.button(asked))).at_rest());
  int most_stars = 0;
  while (quiz.game.trace.of("sound_end", "benar").empty()) {
    quiz.game.run(1);
    most_stars = std::max(most_stars, live(quiz.game, "star"));
  }
  EXPECT_EQ(quiz.game.world.frame(), tapped + 25);
  EXPECT_EQ(live(quiz.game, "star"), 0) << "none outlive the praise";
  EXPECT_LE(most_stars, quiz::kStarsPerBurst);
  EXPECT_EQ(quiz.game.trace.of("create", "star").size(), quiz::kStarsPerBurst * 1u);
  EXPECT_EQ(quiz.game.trace.of("destroy", "star").size(), quiz::kStarsPerBurst * 1u);
  EXPECT_TRUE(look_of(*quiz.game.world.find(quiz.button(asked))).at_rest());
  // Meanwhile score stayed and time moved only with the controller's own ticks.
  for (const auto& global : quiz.game.trace.of("global")) {
    if (global.text == "time") {
      EXPECT_EQ((global.frame - opened) % 60, 0) << "time changed in frame " << global.frame;
    } else {
      EXPECT_EQ(global.frame, tapped + 25) << "score changes only with the next question";
    }
  }
  EXPECT_EQ(quiz.game.trace.texts("sound").size(), 2u) << "benar, then the next question";
}

TEST(AnswerSeen, StarsEndWithAPraiseShorterThanTheirLife) {
  auto short_benar = [](std::string_view asset) -> std::optional<int> {
    return asset == "benar" ? 6 : testing::fixed_length(asset);
  };
  Game game({}, 7, 800, {}, short_benar);
  game.open("tubuh", "tebak");
  game.run(1);
  game.tap("answer_button:" +
           std::string(content::item(*content::find_category("tubuh"), game.world.score()).key));
  game.run(5);
  EXPECT_EQ(live(game, "star"), quiz::kStarsPerBurst);
  game.run(1);  // benar ends
  EXPECT_EQ(live(game, "star"), 0);
}

TEST(AnswerSeen, NoStarsWithoutPraiseAndAWrongAnswerOnlyShakes) {
  Quiz quiet("olahraga", {"benar"});
  quiet.game.tap(quiet.button(quiet.game.world.score()));
  EXPECT_EQ(live(quiet.game, "star"), 0) << "benar did not play: no praise to go with";

  Quiz quiz("elektronik");
  const int asked = quiz.game.world.score();
  const std::string wrong = quiz.button(asked % 12 + 1);
  quiz.game.trace.clear();
  quiz.game.tap(wrong);
  const std::vector<Look> seen = watch(quiz.game, wrong, kMotionFrames + 2);
  double left = 0, right = 0;
  for (const Look& look : seen) {
    EXPECT_EQ(look.xscale, 1);
    EXPECT_EQ(look.yscale, 1);
    left = std::min(left, look.offset_x);
    right = std::max(right, look.offset_x);
  }
  EXPECT_GT(right, 5) << "to each side, gently";
  EXPECT_LT(left, -5);
  EXPECT_LE(right - left, 30);
  EXPECT_TRUE(seen[kMotionFrames - 1].at_rest());
  EXPECT_EQ(live(quiz.game, "star"), 0);
  for (const auto& draw : quiz.game.trace.of("draw")) EXPECT_EQ(draw.text, wrong);
  EXPECT_EQ(quiz.game.world.find(wrong)->x, app::kItemGrid[static_cast<std::size_t>(asked % 12)].x)
      << "it shakes where it stands";
}

TEST(RepeatButton, SaysTheQuestionOfScoreAgainAndChangesNothingElse) {
  Quiz quiz("musik");
  const int asked = quiz.game.world.score();
  quiz.game.run(40);  // the first question has ended
  quiz.game.trace.clear();
  quiz.game.tap("repeat_button");
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{quiz.question(asked)}));
  EXPECT_EQ(quiz.game.world.score(), asked);
  EXPECT_TRUE(quiz.game.trace.of("global").empty());
  EXPECT_TRUE(quiz.game.trace.of("ignored").empty());

  // Tapped again while the question is still being said: it plays on, once.
  quiz.game.run(10);
  quiz.game.tap("repeat_button");
  quiz.game.tap("repeat_button");
  EXPECT_EQ(quiz.game.trace.of("sound").size(), 1u);
  EXPECT_EQ(quiz.game.trace.of("tap", "repeat_button").size(), 3u);
  quiz.game.run(40);
  quiz.game.tap("repeat_button");
  EXPECT_EQ(quiz.game.trace.of("sound").size(), 2u) << "over, it can be asked for again";

  // The question it repeats is the one a wrong answer left in score, and then the next one.
  quiz.game.run(40);
  quiz.game.tap(quiz.button(asked % 12 + 1));
  quiz.game.run(40);
  quiz.game.tap(quiz.button(asked));
  quiz.game.run(80);
  const int next = quiz.game.world.score();
  ASSERT_NE(next, asked);
  quiz.game.trace.clear();
  quiz.game.tap("repeat_button");
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{quiz.question(next)}));
}

TEST(RepeatButton, IsIgnoredDuringFeedbackAndSilentWhenScoreNamesNoItem) {
  Quiz quiz("laut");
  quiz.game.tap(quiz.button(quiz.game.world.score() % 12 + 1));  // salah, 30 frames
  quiz.game.trace.clear();
  quiz.game.tap("repeat_button");
  EXPECT_EQ(quiz.game.trace.texts("ignored"), (std::vector<std::string>{"tap"}));
  EXPECT_TRUE(quiz.game.trace.of("sound").empty());
  EXPECT_TRUE(quiz.game.trace.of("tap").empty());

  // Nothing asked yet since the start: score is 0, and a tap does nothing at all.
  Quiz silent("tubuh", questions_of("tubuh"));
  ASSERT_EQ(silent.game.world.score(), 0);
  silent.game.trace.clear();
  silent.game.tap("repeat_button");
  EXPECT_EQ(silent.game.trace.texts("tap"), (std::vector<std::string>{"repeat_button"}));
  EXPECT_TRUE(silent.game.trace.of("sound").empty());
  EXPECT_TRUE(silent.game.trace.of("draw").empty());
  EXPECT_TRUE(silent.game.trace.of("global").empty());
}

// On every quiz screen the button stands in the clear strip between the middle columns: no
// point of an answer's picture (where a tap answers) lies on the button's disc, and a tap at
// the edge of a picture answers.
TEST(RepeatButton, NoPointOfAnyAnswersPictureReachesItOnAnyQuizScreen) {
  for (const content::Category& category : content::categories()) {
    Quiz quiz(category.key);
    const Instance* repeat = quiz.game.world.find("repeat_button");
    ASSERT_NE(repeat, nullptr) << category.key;
    int answers = 0;
    for (const auto& instance : quiz.game.world.instances()) {
      if (instance->kind() != "answer_button") continue;
      ++answers;
      const double half_w = instance->picture.width / 2;
      const double half_h = instance->picture.height / 2;
      for (double px = instance->x - half_w; px <= instance->x + half_w; px += 1) {
        for (double py = instance->y - half_h; py <= instance->y + half_h; py += 1) {
          ASSERT_TRUE(instance->contains(px, py));
          ASSERT_FALSE(repeat->contains(px, py))
              << category.key << ": " << instance->name() << " at " << px << ", " << py;
        }
      }
    }
    EXPECT_EQ(answers, content::kItemsPerCategory);
    // Its own disc: inside the strip, and there to be tapped.
    const double half = repeat->picture.width / 2;
    EXPECT_TRUE(repeat->contains(repeat->x, repeat->y));
    for (double px = repeat->x - half - 2; px <= repeat->x + half + 2; px += 1) {
      for (double py = repeat->y - half - 2; py <= repeat->y + half + 2; py += 1) {
        if (repeat->contains(px, py)) {
          ASSERT_TRUE(px > 580 && px < 700) << px;
        }
      }
    }

    // A tap in the corner of the picture at (480, 125), where the old disc reached, answers.
    quiz.game.run(40);
    quiz.game.trace.clear();
    quiz.game.world.press(575, 220);
    quiz.game.world.release();
    quiz.game.run(1);
    EXPECT_EQ(quiz.game.trace.texts("tap"),
              (std::vector<std::string>{quiz.button(2)}))
        << category.key;
  }
}

// The first question of this visit did not start: score still names what an earlier quiz
// asked, which this screen never asked, and the button says nothing until a question is heard.
TEST(RepeatButton, SaysNothingUntilAQuestionIsHeardOnThisVisit) {
  Game game(questions_of("tubuh"));
  game.open("musik", "tebak");
  game.run(1);
  const int left_behind = game.world.score();
  ASSERT_GE(left_behind, 1);
  game.back();
  game.back();
  game.tap("category_button:tubuh");
  game.tap("mode_button:tebak");
  game.run(1);  // the first question, which cannot start
  ASSERT_EQ(game.world.screen(), "rm_tubuh_tanya");
  ASSERT_EQ(game.world.score(), left_behind);
  game.run(40);
  game.trace.clear();
  game.tap("repeat_button");
  EXPECT_EQ(game.trace.texts("tap"), (std::vector<std::string>{"repeat_button"}));
  EXPECT_TRUE(game.trace.of("sound").empty());
  EXPECT_TRUE(game.trace.of("draw").empty()) << "it does not even bounce";

  // A fresh visit whose first question is heard: then it repeats that one.
  Game heard;
  heard.open("tubuh", "tebak");
  heard.run(41);
  heard.trace.clear();
  heard.tap("repeat_button");
  EXPECT_EQ(heard.trace.of("sound").size(), 1u);
}

}  // namespace
}  // namespace kenali
