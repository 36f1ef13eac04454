// Sounds got ready ahead: what is queued, how many decodes a slice takes on a clock of the
// test's own (advanced by each decode), and that the slices keep to their budget once a decode's
// cost is known.
#include "platform/sdl/sound_ahead.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kenali::sdl {
namespace {

// Sounds decoded on the test's clock: each takes its cost in ticks; those in `absent` have no file.
class FakeStore final : public SoundStore {
 public:
  explicit FakeStore(std::uint64_t& clock) : clock_(clock) {}
  void keep_ahead(const std::vector<std::string>& assets) override { kept = assets; }
  Got get_ready(std::string_view asset) override {
    const std::string name(asset);
    if (absent.contains(name)) return Got::absent;
    if (ready.contains(name)) return Got::ready;
    clock_ += cost.contains(name) ? cost[name] : default_cost;
    ready.insert(name);
    decoded.push_back(name);
    return Got::decoded;
  }
  std::size_t bytes() const override { return 0; }
  std::vector<std::string> take_waiting() override { return std::exchange(waiting, {}); }
  bool has_waiting() const override { return !waiting.empty(); }

  std::map<std::string, std::uint64_t> cost;
  std::uint64_t default_cost = 10;
  std::set<std::string> absent, ready;
  std::vector<std::string> kept, decoded, waiting;

 private:
  std::uint64_t& clock_;
};

struct Ahead {
  Ahead() : ahead(store, [this] { return clock; }) {}
  // Runs calls of that budget until nothing is left (or `calls` ran): each call's decodes.
  std::vector<int> calls(std::uint64_t budget, int calls = 200) {
    std::vector<int> decodes;
    for (int i = 0; i < calls && !ahead.idle(); ++i) {
      const std::size_t before = store.decoded.size();
      const std::uint64_t began = clock;
      ahead.run(budget);
      decodes.push_back(static_cast<int>(store.decoded.size() - before));
      spent.push_back(clock - began);
    }
    return decodes;
  }
  std::uint64_t clock = 0;
  FakeStore store{clock};
  SoundAhead ahead;
  std::vector<std::uint64_t> spent;  // by each call
};

TEST(SoundAhead, QueuesEachSoundOnceLikeliestFirstAndTellsTheStoreWhatToKeep) {
  Ahead a;
  a.ahead.plan({"kudalaut", "biola", "kudalaut", "", "tanya_biola"});
  const std::vector<std::string> queued(a.ahead.queued().begin(), a.ahead.queued().end());
  EXPECT_EQ(queued, (std::vector<std::string>{"kudalaut", "biola", "tanya_biola"}));
  EXPECT_EQ(a.store.kept, queued);
  a.ahead.run(0);
  EXPECT_TRUE(a.store.decoded.empty()) << "no budget, no decode";
  a.ahead.plan({"tanya_biola", "benar"});  // a new plan replaces the old
  a.calls(1000);
  EXPECT_EQ(a.store.decoded, (std::vector<std::string>{"tanya_biola", "benar"}));
  EXPECT_EQ(a.store.kept, (std::vector<std::string>{"tanya_biola", "benar"}));
}

TEST(SoundAhead, SlicesTakeAtMostTwoDecodesAndKeepToTheirBudgetOnceOneIsTimed) {
  struct Case {
    const char* what;
    std::uint64_t cost;
    std::uint64_t budget;
    std::vector<int> decodes;  // in each call, until all six are ready
  };
  for (const Case& c : {
           Case{"cheap: two a call", 10, 100, {2, 2, 2}},
           Case{"a decode and its margin fit once", 60, 100, {1, 1, 1, 1, 1, 1}},
           // The first decode is timed at a call's start; then 30 + 37.5 > 60, so one a call.
           Case{"the second would not fit", 30, 60, {1, 1, 1, 1, 1, 1}},
       }) {
    SCOPED_TRACE(c.what);
    Ahead a;
    a.store.default_cost = c.cost;
    a.ahead.plan({"s1", "s2", "s3", "s4", "s5", "s6"});
    EXPECT_EQ(a.calls(c.budget), c.decodes);
    for (std::size_t i = 0; i < a.spent.size(); ++i) EXPECT_LE(a.spent[i], c.budget) << i;
  }
}

TEST(SoundAhead, ADearerSoundKeepsTheSlicesWithinBudgetAndMissingOnesAreSkippedQuietly) {
  Ahead a;
  a.store.cost = {{"name1", 20}, {"name2", 20}, {"question1", 45}, {"question2", 45},
                  {"name3", 20}, {"name4", 20}};
  a.store.absent = {"not_yet"};
  a.store.ready = {"made"};
  a.ahead.plan({"not_yet", "made", "name1", "name2", "question1", "question2", "name3", "name4"});
  const std::vector<int> decodes = a.calls(100);
  // name1 (timed), name2 (25 fit in 80); question1 (25 fit in 100, then 56 not in 55);
  // question2; then name3 and, as the dearest of the last four is a question, 56 in 80: name4.
  EXPECT_EQ(decodes, (std::vector<int>{2, 1, 1, 2}));
  for (std::uint64_t spent : a.spent) EXPECT_LE(spent, 100u);
  EXPECT_EQ(a.store.decoded,
            (std::vector<std::string>{"name1", "name2", "question1", "question2", "name3", "name4"}));
  EXPECT_TRUE(a.ahead.idle()) << "a missing sound is dropped; a later plan asks again";
  a.store.absent.clear();
  a.ahead.plan({"not_yet"});
  a.calls(100);
  EXPECT_EQ(a.store.decoded.back(), "not_yet");
}

TEST(SoundAhead, TheShownScreensWaitingSoundsComeFirstThroughNewPlans) {
  Ahead a;
  a.ahead.plan({"next1", "next2"});
  a.store.waiting = {"own1", "own2"};
  EXPECT_FALSE(a.ahead.idle());
  a.ahead.plan({"next2", "next3"});  // the plan of the screen shown
  a.calls(1000);
  EXPECT_EQ(a.store.decoded, (std::vector<std::string>{"own1", "own2", "next2", "next3"}));
  EXPECT_TRUE(a.ahead.idle());
  a.store.waiting = {"own3"};
  EXPECT_FALSE(a.ahead.idle()) << "a new screen's sounds wake the work up";
}

TEST(SoundAhead, ADecodeLongerThanAnyBudgetIsTriedAgainOnlyAfterManyCalls) {
  Ahead a;
  a.store.default_cost = 150;  // slowed by other work, say: more than a whole slice
  a.ahead.plan({"s1", "s2", "s3"});
  const std::vector<int> decodes = a.calls(100, 2 * SoundAhead::kForgetAfterCalls + 2);
  std::vector<int> expected(2 * SoundAhead::kForgetAfterCalls + 2, 0);
  expected[0] = expected[SoundAhead::kForgetAfterCalls + 1] = 1;
  EXPECT_EQ(decodes, expected);
  a.store.default_cost = 50;  // the machine is free again
  EXPECT_EQ(a.calls(100, 40).back(), 1);
  EXPECT_TRUE(a.ahead.idle());
}

}  // namespace
}  // namespace kenali::sdl
