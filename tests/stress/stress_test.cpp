// The stress run's own checks: each broken rule is caught, and a game's input replays through
// the headless runner to the very same trace.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "decor/promo_button.h"
#include "game_checker.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "runner/headless/headless_run.h"
#include "runner/json_trace.h"
#include "runner/options.h"
#include "runner/script.h"
#include "stress_run.h"

namespace kenali::stress {
namespace {

// Tests the checker in two ways and the stress run in a third. Hand-written event sequences go
// straight to the checker for the rules it reads from the trace, and small hand-built title
// screens go through a real World for the rules it reads from there. The last test plays one
// seeded game, feeds its script and game seed to the headless runner, and compares the two traces
// as text. The first two also include a case that breaks nothing, so a checker that refuses
// everything would not pass.
const std::filesystem::path kAssets = std::filesystem::path(KENALI_SOURCE_DIR) / "assets";

// One trace event in short form, which verdict_on() expands into trace fields. An empty field name
// means an event without fields, such as "quit" or "back".
struct Event {
  Frame frame;
  std::string_view event;
  std::string_view field;  // the name of the one text field, or "value" for a score
  std::string text;
  std::int64_t value = 0;
};

// The first broken rule in a sequence of events, or "" when there is none.
std::string verdict_on(const std::vector<Event>& events) {
  KnownGame known(kAssets);
  Verdict verdict;
  GameChecker checker(known, verdict);
  for (const Event& e : events) {
    std::vector<TraceField> fields;
    // A score event needs two fields, so {8, "global", "value", "", 12} becomes name "score" and
    // value 12.
    if (e.field == "value") {
      fields = {{"name", std::string("score")}, {"value", e.value}};
    } else if (!e.field.empty()) {
      fields = {{e.field, e.text}};
    }
    // No world is involved and after_frame() is not called, so this reaches just the rules that
    // can be judged from events.
    checker.record({e.frame, e.event, fields});
  }
  return verdict.first();
}

// The first sequence walks from the title through a quiz and back to quit, keeping every rule; the
// others each end in the event that should be caught. Limits are tried from both sides: score 12
// passes while 13 and -1 fail, and two events in frame 8 pass while frame 4 after frame 5 fails.
TEST(StressChecks, EveryBrokenRuleInTheTraceIsCaught) {
  const Event title{1, "screen", "screen", "utama"};
  const Event menu{3, "screen", "screen", "rm_main"};
  const struct {
    std::vector<Event> events;
    // Matched as a part of the message, so the rest of its wording may change freely.
    std::string_view caught;  // "" for a game that keeps every rule
  } cases[] = {
      {{title, menu, {5, "screen", "screen", "rm_musik"}, {7, "screen", "screen", "rm_musik_tanya"},
        {8, "sound", "asset", "tanya_biola"}, {8, "global", "value", "", 12},
        {9, "sound", "asset", "benar"}, {10, "screen", "screen", "rm_musik"},
        {11, "screen", "screen", "rm_main"}, {12, "screen", "screen", "utama"},
        {13, "url", "address", "https://play.google.com/store/apps/details?id=com.quenvari.mossgarden"},
        {14, "quit", "", ""}},
       ""},
      {{{1, "screen", "screen", "rm_main"}}, "began on"},
      {{title, {2, "screen", "screen", "rm_nowhere"}}, "not one of the game's"},
      {{title, menu, {4, "screen", "screen", "rm_musik_manual"}}, "no edge"},
      {{title, menu, {4, "screen", "screen", "rm_olahraga"}, {5, "screen", "screen", "rm_musik"}},
       "no edge"},
      {{title, {2, "sound", "asset", "biola2"}}, "no recording"},
      {{title, {2, "sound", "asset", "../sounds/biola"}}, "no recording"},
      {{title, {2, "url", "address", "https://play.google.com/store/apps/details?id=evil"}},
       "opened the address"},
      {{title, {2, "global", "value", "", 13}}, "score became 13"},
      {{title, {2, "global", "value", "", -1}}, "score became -1"},
      {{title, menu, {4, "quit", "", ""}}, "quit from 'rm_main'"},
      {{title, {2, "quit", "", ""}, {3, "back", "", ""}}, "after the game quit"},
      {{title, {5, "back", "", ""}, {4, "back", "", ""}}, "after one in frame 5"},
  };
  for (const auto& c : cases) {
    const std::string verdict = verdict_on(c.events);
    // An empty string is found in any text, so the clean case needs its own exact comparison;
    // otherwise it could never fail.
    if (c.caught.empty()) {
      EXPECT_EQ(verdict, "");
    } else {
      EXPECT_NE(verdict.find(c.caught), std::string::npos) << "got: '" << verdict << "'";
    }
  }
}

// A title screen built by the test, for the rules the checker reads from the world.
class TitleOf final : public ScreenSet {
 public:
  explicit TitleOf(std::function<void(World&)> build) : build_(std::move(build)) {}
  // No other screen exists here, so a build function must not lead the world away from the title.
  bool has(std::string_view id) const override { return id == app::kFirstScreen; }
  void populate(World& world, std::string_view) const override { build_(world); }

 private:
  std::function<void(World&)> build_;
};

// Runs the checker twice, on the title as built and again after one step, and returns the first
// broken rule.
std::string verdict_on_world(std::function<void(World&)> build) {
  KnownGame known(kAssets);
  Verdict verdict;
  // Every asset gets the length 5 without a recording being read; whether a sound is allowed is
  // still decided by KnownGame from the real folder.
  LedgerSound sound([](std::string_view) { return std::optional<int>(5); }, verdict);
  headless::SeededRandom random(1);
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(800);
  GameChecker checker(known, verdict);
  TitleOf screens(std::move(build));
  // Declared after everything it is given, so the world is destroyed before its services, screens
  // and checker.
  World world(screens, {sound, addresses, banner, random, &checker});
  world.start(app::kFirstScreen);
  checker.after_frame(world, sound);
  world.step();
  checker.after_frame(world, sound);
  return verdict.first();
}

// Each case but the first departs from a valid title in one respect. Since the verdict keeps the
// first failure alone, a second fault in a case could hide the one it is meant to show.
TEST(StressChecks, EveryBrokenRuleInTheWorldIsCaught) {
  const Picture background{"ui/bg_title", 1280, 800};
  // Makes a new instance on each call, because create() is handed ownership of it.
  auto object = [](std::string name) {
    return std::make_unique<Instance>("thing", "", Picture{std::move(name), 10, 10});
  };
  const struct {
    std::function<void(World&)> build;
    std::string_view caught;
  } cases[] = {
      {[&](World& w) {
         w.set_background(background);
         w.create(object("ui/start_button"), 1, 1);
         w.play_sound("biola");
       },
       ""},
      {[&](World& w) { w.create(object("ui/start_button"), 1, 1); }, "no background"},
      {[&](World& w) {
         w.set_background(background);
         w.create(object("ui/start_button"), 1, 1);
         w.create(object("items/unicorn"), 1, 1);
       },
       "'items/unicorn', which has no SVG"},
      {[&](World& w) {
         // This path does lead to an existing file, so the case proves that ".." itself is
         // refused.
         w.set_background({"../pictures/ui/bg_title", 1280, 800});
       },
       "has no SVG"},
      {[&](World& w) {
         w.set_background(background);
         // Above the title's limit of 2 * 3 * 101 + 16 = 622, so the count is what fails here, as
         // the confetti picture would otherwise have been named.
         for (int i = 0; i < 700; ++i) w.create(object("ui/confetti_1"), 1, 1);
       },
       "700 instances"},
      {[&](World& w) {
         w.set_background(background);
         // "biola" comes first as a valid name, so the check has to look past the start of the
         // list.
         w.sound().prepare({"biola", "tanya_unicorn"});
       },
       "prepares sound 'tanya_unicorn'"},
      {[&](World& w) {
         w.set_background(background);
         w.set_score(13);
       },
       "score became 13"},
  };
  for (const auto& c : cases) {
    const std::string verdict = verdict_on_world(c.build);
    if (c.caught.empty()) {
      EXPECT_EQ(verdict, "");
    } else {
      EXPECT_NE(verdict.find(c.caught), std::string::npos) << "got: '" << verdict << "'";
    }
  }
}

TEST(StressRun, AGamesInputReplaysThroughTheRunnerToTheSameTrace) {
  std::ostringstream stressed;
  runner::JsonTrace stress_trace(stressed);
  StressOptions options;
  options.seed = 5;
  options.frames = 40'000;
  options.assets = kAssets;
  // The script and seed in the result belong to the last game, while the trace receives all of
  // them; with a single game the two cover the same play.
  options.one_game = true;
  options.trace = &stress_trace;
  const StressResult result = run_stress(options);
  ASSERT_EQ(result.failure, "");
  ASSERT_EQ(result.games, 1);
  // Guards against an empty success: two traces of a game that hardly left the title would match
  // too easily.
  EXPECT_GE(result.visited.size(), 5u) << "a replay through a few screens says more";
  EXPECT_GE(result.presses, 100);

  std::istringstream script_text(result.script);
  runner::ParsedScript script = runner::parse_script(script_text);
  ASSERT_EQ(script.error, "");
  // The frames actually played, not the 40,000 allowed, so the replay is asked for the same length
  // even if the game quit early.
  const std::string frames = std::to_string(result.game_frames);
  const runner::ParsedOptions parsed =
      runner::parse_options({"--headless", "--frames", frames}, nullptr);
  ASSERT_EQ(parsed.error, "");
  std::ostringstream replayed;
  runner::JsonTrace replay_trace(replayed);
  // Takes the seed of the game, not the run's seed 5, which game_seed() has mixed with the game
  // number.
  EXPECT_EQ(runner::run_headless(parsed.options, kAssets, {}, std::move(script.events),
                                 result.game_seed, &replay_trace, nullptr),
            0);
  // EXPECT_TRUE rather than EXPECT_EQ, which would print both whole traces on a mismatch.
  EXPECT_TRUE(replayed.str() == stressed.str()) << "the replay's trace differs";
}

}  // namespace
}  // namespace kenali::stress
