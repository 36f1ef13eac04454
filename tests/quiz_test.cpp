// The quiz: the first question, right and wrong answers, the held feedback, and the draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content/catalogue.h"
#include "game_fixture.h"

namespace kenali {
namespace {

using testing::Game;
using testing::questions_of;

struct Quiz {
  // Sounds listed in failing cannot start, and the fixed seed makes the drawn questions the same
  // on each run.
  explicit Quiz(std::string_view category_key, std::set<std::string, std::less<>> failing = {},
                std::uint64_t seed = 7)
      : game(std::move(failing), seed), category(*content::find_category(category_key)) {
    game.open(category_key, "tebak");
  }
  // Numbers are 1-based places in the category's item list, the same numbers that the score holds.
  std::string button(int number) const {
    return "answer_button:" + std::string(content::item(category, number).key);
  }
  std::string question(int number) const {
    return std::string(content::item(category, number).question_sound);
  }
  // The item after the asked one, wrapping from 12 to 1, so it differs from any score from 0 to
  // 12. Score 5 gives 6, and score 0 gives 1.
  int some_wrong_number() const { return game.world.score() % 12 + 1; }

  Game game;
  const content::Category& category;
};

TEST(Quiz, FirstQuestionComesOneFrameAfterTheScreenOpens) {
  Quiz quiz("laut");
  EXPECT_TRUE(quiz.game.trace.of("sound").empty());
  EXPECT_EQ(quiz.game.world.time(), 0);
  quiz.game.run(1);
  const auto sounds = quiz.game.trace.of("sound");
  ASSERT_EQ(sounds.size(), 1u);
  const int asked = content::item_number_of_question(quiz.category, sounds[0].text);
  ASSERT_GE(asked, 1);
  // The score is no tally of points: it holds the number of the item being asked, and answers are
  // judged against it.
  EXPECT_EQ(quiz.game.world.score(), asked);
  quiz.game.trace.clear();
  quiz.game.run(600);  // no answer: silence, time ticks every 60 frames
  EXPECT_TRUE(quiz.game.trace.of("sound").empty());
  // 601 frames have run by now, with ticks in frames 1, 61 and so on up to 601, which makes 11.
  EXPECT_EQ(quiz.game.world.time(), 11);
}

TEST(Quiz, RightAnswerPlaysBenarToItsEndThenAnotherItemsQuestion) {
  Quiz quiz("musik");
  quiz.game.run(1);
  const int asked = quiz.game.world.score();
  quiz.game.trace.clear();
  quiz.game.tap(quiz.button(asked));  // while the question still plays
  // The tap uses up a frame of its own, and benar starts in that frame; its 25 frames are counted
  // from here.
  const Frame tapped = quiz.game.world.frame();
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{"benar"}));
  // Stops on the last frame in which benar still sounds. One more frame brings both its end and
  // the next question.
  quiz.game.run(24);
  EXPECT_EQ(quiz.game.trace.of("sound").size(), 1u) << "nothing until benar has ended";
  quiz.game.run(1);
  const auto sounds = quiz.game.trace.of("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].frame, tapped + 25);
  EXPECT_EQ(quiz.game.trace.of("sound_end", "benar").at(0).frame, tapped + 25);
  const int next = content::item_number_of_question(quiz.category, sounds[1].text);
  EXPECT_NE(next, asked);
  EXPECT_EQ(quiz.game.world.score(), next);
  // Only the feedback is waited for. An answer does not cut off the question that was sounding
  // when it was given.
  EXPECT_TRUE(quiz.game.sound.is_playing(quiz.question(asked))) << "the old question plays on";
}

TEST(Quiz, WrongAnswersPlaySalahThenTheSameQuestionAgain) {
  Quiz quiz("tubuh");
  quiz.game.run(1);
  const int asked = quiz.game.world.score();
  for (int attempt = 0; attempt < 2; ++attempt) {
    quiz.game.trace.clear();
    quiz.game.tap(quiz.button(quiz.some_wrong_number()));
    // Long enough for salah to end and the question to be asked again, so the next attempt is not
    // dropped as a tap during feedback.
    quiz.game.run(30);
    EXPECT_EQ(quiz.game.trace.texts("sound"),
              (std::vector<std::string>{"salah", quiz.question(asked)}));
    EXPECT_EQ(quiz.game.world.score(), asked);
  }
  quiz.game.run(40);
  quiz.game.trace.clear();
  quiz.game.tap(quiz.button(asked));
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{"benar"}));
}

TEST(Quiz, TapsAndBackDuringFeedbackAreDroppedNotQueued) {
  Quiz quiz("bunga");
  quiz.game.run(1);
  const int asked = quiz.game.world.score();
  quiz.game.tap(quiz.button(quiz.some_wrong_number()));
  // Cleared after the wrong tap, so salah itself is not in the trace and what follows comes from
  // the held period alone.
  quiz.game.trace.clear();
  for (int i = 0; i < 5; ++i) quiz.game.tap(quiz.button(asked));
  quiz.game.back();
  EXPECT_EQ(quiz.game.trace.of("ignored").size(), 6u);
  EXPECT_TRUE(quiz.game.trace.of("tap").empty());
  EXPECT_EQ(quiz.game.world.screen(), "rm_bunga_tanya");
  quiz.game.run(30);
  // Had the taps been queued, the right answers among them would now play benar. The repeated
  // question alone shows that they were dropped.
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{quiz.question(asked)}));
  quiz.game.back();  // once the feedback has ended, Back works again
  EXPECT_EQ(quiz.game.world.screen(), "rm_bunga");
}

TEST(Quiz, WithScoreZeroEveryTapIsWrongAndNothingFollows) {
  // Every question of the category fails to start, and a question that does not start leaves the
  // score as it was, here 0.
  Quiz quiz("elektronik", questions_of("elektronik"));
  quiz.game.run(1);
  EXPECT_EQ(quiz.game.world.score(), 0) << "the first question did not start";
  quiz.game.trace.clear();
  // Any button would do, as no item has the number 0.
  quiz.game.tap(quiz.button(3));
  quiz.game.run(100);
  // A sound that fails to start is traced as well, so salah standing alone means that no question
  // was even attempted.
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{"salah"}));
}

TEST(Quiz, AScoreLeftByAnotherCategoryIsReadAsThisCategorysItem) {
  auto failing = questions_of("olahraga");
  Quiz quiz("musik", failing);
  quiz.game.run(1);
  const int left = quiz.game.world.score();
  ASSERT_GE(left, 1);
  // Two steps back, from the quiz to the category's own screen and from there to the choice of
  // categories. The score survives both.
  quiz.game.back();
  quiz.game.back();
  quiz.game.tap("category_button:olahraga");
  quiz.game.tap("mode_button:tebak");
  quiz.game.run(1);
  ASSERT_EQ(quiz.game.world.score(), left) << "the olahraga question could not start";
  const content::Category& olahraga = *content::find_category("olahraga");
  quiz.game.trace.clear();
  quiz.game.tap("answer_button:" + std::string(content::item(olahraga, left % 12 + 1).key));
  quiz.game.run(30);
  const auto sounds = quiz.game.trace.of("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].text, "salah");
  // The repeated question is looked up in the open category by the old number. It cannot start,
  // but the attempt is in the trace.
  EXPECT_EQ(sounds[1].text, content::item(olahraga, left).question_sound);
  quiz.game.trace.clear();
  quiz.game.tap("answer_button:" + std::string(content::item(olahraga, left).key));
  EXPECT_EQ(quiz.game.trace.texts("sound"), (std::vector<std::string>{"benar"}));
}

TEST(Quiz, FeedbackThatCannotStartDoesNotHoldTheQuizUp) {
  Quiz quiz("laut", {"benar"});
  quiz.game.run(1);
  const int asked = quiz.game.world.score();
  quiz.game.trace.clear();
  quiz.game.tap(quiz.button(asked));
  const auto sounds = quiz.game.trace.of("sound");
  ASSERT_EQ(sounds.size(), 2u);
  // With no sound to wait for, the next question is drawn in the very frame of the tap.
  EXPECT_EQ(sounds[1].frame, sounds[0].frame);
  EXPECT_NE(quiz.game.world.score(), asked);
  EXPECT_TRUE(quiz.game.trace.of("ignored").empty());
}

TEST(Quiz, ATapInTheFirstFrameIsJudgedAgainstTheNewQuestion) {
  Game game;
  game.open("musik");
  const Instance* quiz_button = game.world.find("mode_button:tebak");
  // Pressed directly, not through tap(), so that the test decides exactly which frame handles the
  // touch.
  game.world.press(quiz_button->x, quiz_button->y);
  game.run(1);  // the quiz screen is built; its frame 1 comes next
  // Can be looked up only now, since the answer buttons do not exist until the quiz screen is
  // built.
  const Instance* button = game.world.find("answer_button:biola");
  game.trace.clear();
  game.world.press(button->x, button->y);
  game.run(1);
  // biola is item 1 of musik. Which item is drawn depends on the seed, so the test accepts either
  // verdict as long as it fits the new question.
  const bool right = game.world.score() == 1;
  const auto& events = game.trace.events;
  // Gives the place of the first matching event, or events.size() if there is none; an empty text
  // matches any.
  auto index_of = [&](std::string_view event, std::string_view text) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].event == event && (text.empty() || events[i].text == text)) return i;
    }
    return events.size();
  };
  ASSERT_LT(index_of("global", "score"), index_of("tap", "")) << "score is set before the tap";
  // Without this a missing tap would pass the check above, because its index is then the size of
  // the list.
  ASSERT_LT(index_of("tap", ""), events.size());
  EXPECT_EQ(game.trace.of("sound").back().text, right ? "benar" : "salah");
}

// Counts against expected shares: a bound of five standard deviations, which a wrong table fails.
void expect_shares(const std::map<int, int>& counts, const std::map<int, double>& shares, int n,
                   const std::string& what) {
  // Catches items that should not be drawn at all; the loop below would not notice them, as it
  // visits only the expected ones.
  for (const auto& [number, count] : counts) {
    EXPECT_TRUE(shares.contains(number)) << what << ": item " << number << " was drawn";
  }
  for (const auto& [number, share] : shares) {
    const double expected = n * share;
    // Standard deviation of a binomial count. For 4000 draws at 1/9 it is about 19.9, so a count
    // may stray about 99 from 444.
    const double sigma = std::sqrt(n * share * (1 - share));
    const auto it = counts.find(number);
    // An expected item that was never drawn has no entry and must count as 0, not be skipped.
    const int seen = it == counts.end() ? 0 : it->second;
    EXPECT_NEAR(seen, expected, 5 * sigma) << what << ": item " << number;
  }
}

TEST(Quiz, FirstQuestionDrawFollowsTheListsWeights) {
  constexpr int kOpenings = 4000;
  for (std::string_view category : {"musik", "olahraga", "bunga"}) {
    // One game serves all the openings, so its random sequence runs on from draw to draw; a new
    // game each time would repeat the first.
    Quiz quiz(category, {}, 99);
    std::map<int, int> counts;
    for (int i = 0; i < kOpenings; ++i) {
      quiz.game.run(1);
      ++counts[quiz.game.world.score()];
      quiz.game.back();
      quiz.game.tap("mode_button:tebak");
    }
    std::map<int, double> shares;
    for (int number : {1, 3, 4, 5, 7, 9, 10, 11}) {
      // In musik the eight items are equally likely. In the other two item 3 counts double, so the
      // shares are seven of 1/9 and one of 2/9.
      shares[number] = category == "musik" ? 1.0 / 8 : (number == 3 ? 2.0 / 9 : 1.0 / 9);
    }
    expect_shares(counts, shares, kOpenings, std::string(category));
  }
}

TEST(Quiz, NextQuestionIsAnyOtherItemWithEqualChance) {
  Quiz quiz("elektronik", {}, 5);
  quiz.game.run(1);
  std::map<int, std::map<int, int>> after;  // tapped item -> next item -> count
  std::map<int, int> answers;
  constexpr int kAnswers = 6000;
  for (int i = 0; i < kAnswers; ++i) {
    const int asked = quiz.game.world.score();
    quiz.game.tap(quiz.button(asked));
    // benar lasts 25 frames, so the next question is asked in the last of these and the score
    // already holds its number.
    quiz.game.run(25);
    ++after[asked][quiz.game.world.score()];
    ++answers[asked];
  }
  // Pooled over the tapped items: the next is never the tapped one, the others 1/11 each.
  std::map<int, int> pooled_offsets;
  for (const auto& [asked, nexts] : after) {
    EXPECT_FALSE(nexts.contains(asked));
    // Distance from the tapped item, wrapped into 0 to 11: from 11 to 2 it is (2 - 11 + 12) % 12 =
    // 3. Pooling tests all 6000 answers together, where each single item would have only about
    // 500.
    for (const auto& [next, count] : nexts) pooled_offsets[(next - asked + 12) % 12] += count;
  }
  std::map<int, double> shares;
  for (int offset = 1; offset <= 11; ++offset) shares[offset] = 1.0 / 11;
  expect_shares(pooled_offsets, shares, kAnswers, "offset of the next item");
  EXPECT_EQ(answers.size(), 12u) << "items 2, 6, 8 and 12 come in through this draw";
}

}  // namespace
}  // namespace kenali
