// The core's frame order, timers, presses, motion and screen changes, on small test kinds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/real.h"
#include "core/world.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"
#include "trace_recorder.h"

namespace kenali {
namespace {

using Log = std::vector<std::string>;

// A kind that logs every handler call and can be told what to do in each.
class Probe : public Instance {
 public:
  // The name comes out as "probe:" plus the key, which is how the tests look a probe up and read
  // the log. The picture is 100 by 100 around its position, so a probe at (100, 100) takes presses
  // from 50 to 150 on both axes.
  Probe(std::string key, Log& log, bool tappable = true)
      : Instance("probe", key, {"probe", 100, 100}), log_(log), tappable_(tappable) {}
  void created(World&) override { log_.push_back(name() + " created"); }
  void every_frame(World& w) override {
    log_.push_back(name() + " frame" + (w.back_pressed() ? " back" : ""));
    // The log line is written before the hook runs, so whatever the hook sets off is logged after
    // it. An unset hook is skipped.
    if (on_frame) on_frame(w);
  }
  void timer_expired(World& w) override {
    log_.push_back(name() + " timer");
    if (on_timer) on_timer(w);
  }
  void tapped(World& w) override {
    log_.push_back(name() + " tapped");
    if (on_tap) on_tap(w);
  }
  void let_go(World&) override { log_.push_back(name() + " let go"); }
  void outside_screen(World&) override { log_.push_back(name() + " outside"); }
  bool tappable() const override { return tappable_; }
  bool traces_drawing() const override { return true; }

  std::function<void(World&)> on_frame, on_timer, on_tap;

 private:
  // Shared by all the probes of a test, so the log shows their order relative to each other; it
  // must outlive them.
  Log& log_;
  bool tappable_;
};

// Screens "a" and "b", each built by a function the test sets.
class TestScreens : public ScreenSet {
 public:
  bool has(std::string_view id) const override { return builders.count(std::string(id)) > 0; }
  // Throws std::out_of_range for an id without a builder; has() is the way to ask first.
  void populate(World& world, std::string_view id) const override {
    builders.at(std::string(id))(world);
  }
  std::map<std::string, std::function<void(World&)>> builders;
};

class WorldTest : public ::testing::Test {
 protected:
  // Every sound lasts 3 frames whatever its id, and the random seed is fixed, so each run is the
  // same.
  WorldTest()
      : sound([](std::string_view) { return std::optional<int>(3); }),
        random(1),
        banner(800),
        world(screens, {sound, addresses, banner, random, &trace}) {}

  // The world takes ownership of the probe; the returned reference lets a builder set its timer,
  // hooks or motion. It stays good only as long as the world keeps the probe.
  Probe& add(World& w, const std::string& key, double x = 100, double y = 100,
             bool tappable = true) {
    return static_cast<Probe&>(w.create(std::make_unique<Probe>(key, log, tappable), x, y));
  }

  // Members are built in this order and destroyed in reverse. The world must stay last: it is
  // given the services above it, and its probes write to the log.
  Log log;
  TestScreens screens;
  headless::TimedSound sound;
  headless::SeededRandom random;
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner;
  testing::TraceRecorder trace;
  World world;
};

TEST_F(WorldTest, TimersThenFrameHandlersWithBackThenPresses) {
  screens.builders["a"] = [&](World& w) { add(w, "p").set_timer(1); };
  world.start("a");
  // start() builds the screen but runs no frame: neither the timer nor the frame handler has run
  // yet.
  EXPECT_EQ(log, (Log{"probe:p created"}));
  log.clear();
  // Input waits for the next step. The press is made before Back here, yet its tap is logged last,
  // because handlers follow the frame's own order.
  world.press(100, 100);
  world.press_back();
  world.step();
  EXPECT_EQ(log, (Log{"probe:p timer", "probe:p frame back", "probe:p tapped"}));
  log.clear();
  world.step();  // the Back press is seen once only
  EXPECT_EQ(log, (Log{"probe:p frame"}));
}

TEST_F(WorldTest, TimerFiresAfterItsFramesAndIsReArmedOnlyByItsHandler) {
  std::vector<Frame> fired;
  screens.builders["a"] = [&](World& w) {
    Probe& p = add(w, "p");
    p.set_timer(1);
    // Capturing p by reference is sound after the builder returns, since it names the probe the
    // world owns, not a local copy.
    p.on_timer = [&fired, &p](World& w2) {
      fired.push_back(w2.frame());
      // The size already counts this firing: after frames 1 and 31 it is 1 and 2, so the timer is
      // set again; after frame 61 it is 3, and the remaining steps stay silent.
      if (fired.size() < 3) p.set_timer(30);
    };
  };
  world.start("a");
  for (int i = 0; i < 200; ++i) world.step();
  EXPECT_EQ(fired, (std::vector<Frame>{1, 31, 61}));
}

TEST_F(WorldTest, PressGoesToTopmostTappablePictureOnly) {
  screens.builders["a"] = [&](World& w) {
    // Later instances lie on top. "under" spans x from 50 to 150 and "over" from 80 to 180, so 110
    // is in both and 60 only in the first.
    add(w, "under", 100, 100);
    add(w, "over", 130, 100);
    add(w, "glass", 100, 100, /*tappable=*/false);  // on top, but takes no presses
  };
  world.start("a");
  log.clear();
  world.press(110, 100);  // inside both tappable pictures
  world.press(60, 100);   // inside "under" only
  world.press(500, 500);  // on nothing
  world.step();
  Log taps;
  for (const auto& line : log) {
    if (line.find("tapped") != std::string::npos) taps.push_back(line);
  }
  EXPECT_EQ(taps, (Log{"probe:over tapped", "probe:under tapped"}));
  const auto traced = trace.of("tap");
  // A press that hits nothing is traced too, so there are three entries for two taps.
  ASSERT_EQ(traced.size(), 3u);
  EXPECT_EQ(traced[2].text, "");  // null object
}

TEST_F(WorldTest, ScaledPictureIsHitWhereItIsDrawn) {
  screens.builders["a"] = [&](World& w) {
    Probe& p = add(w, "p", 100, 100);
    // Half scale leaves 50 by 50 around the centre, 75 to 125, so x = 140 misses and (120, 110)
    // hits.
    p.xscale = 0.5;
    p.yscale = 0.5;
  };
  world.start("a");
  log.clear();
  world.press(140, 100);  // inside at scale 1, outside at 0.5
  world.press(120, 110);
  world.step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "probe:p tapped"), 1);
}

TEST_F(WorldTest, ScreenChangeStopsTheOldScreenAndBuildsTheNewBeforeItsFirstFrame) {
  screens.builders["a"] = [&](World& w) {
    // Frame handlers run in creation order, so the change is asked for before "second" has its
    // turn.
    add(w, "first").on_frame = [](World& w2) { w2.go_to("b"); };
    add(w, "second");
  };
  // Set while the screen is built at the end of frame 1, a timer of 1 expires in frame 2.
  screens.builders["b"] = [&](World& w) { add(w, "third").set_timer(1); };
  world.start("a");
  log.clear();
  world.press(100, 100);
  world.step();
  // "second" never runs again, the press is not delivered, "third" exists before frame 2.
  EXPECT_EQ(log, (Log{"probe:first frame", "probe:third created"}));
  EXPECT_EQ(world.screen(), "b");
  log.clear();
  world.step();
  EXPECT_EQ(log, (Log{"probe:third timer", "probe:third frame"}));
  const auto screens_traced = trace.of("screen");
  ASSERT_EQ(screens_traced.size(), 2u);
  // A screen is traced with the number of the first frame it will run, hence 1 for the one built
  // by start().
  EXPECT_EQ(screens_traced[0].frame, 1);
  EXPECT_EQ(screens_traced[1].frame, 2);
}

TEST_F(WorldTest, QuitIsTracedOnceAndEndsTheRun) {
  screens.builders["a"] = [&](World& w) {
    add(w, "one").on_frame = [](World& w2) { w2.quit(); };
    // Comes after "one" in the same frame, so it would log a frame and quit a second time if the
    // first quit let the frame go on.
    add(w, "two").on_frame = [](World& w2) { w2.quit(); };
  };
  world.start("a");
  world.step();
  world.step();
  EXPECT_TRUE(world.quitting());
  EXPECT_EQ(trace.of("quit").size(), 1u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "probe:two frame"), 0);
}

TEST_F(WorldTest, MotionWithGravityThenOutsideNotice) {
  screens.builders["a"] = [&](World& w) {
    Probe& p = add(w, "p", 640, 400, false);
    p.picture = {"dot", 10, 10};
    p.set_motion(10, 90);  // straight up
    // y grows downward, so 270 is down the screen. After n frames the rise is 10n - 0.25n(n + 1):
    // 9.5 after one, at most 95, and at frame 61 the probe is 335.5 below its start, still not
    // outside.
    p.set_gravity(0.5, 270);
  };
  world.start("a");
  world.step();
  const Instance& p = *world.find("probe:p");
  EXPECT_NEAR(p.y, 400 - 9.5, 1e-9);  // gravity joins the velocity before the move
  EXPECT_NEAR(p.x, 640, 1e-9);
  for (int i = 0; i < 60; ++i) world.step();
  EXPECT_EQ(std::find(log.begin(), log.end(), "probe:p outside"), log.end());  // risen and back
  for (int i = 0; i < 40; ++i) world.step();
  EXPECT_NE(std::find(log.begin(), log.end(), "probe:p outside"), log.end());  // fallen out
}

TEST_F(WorldTest, DirectionsAreCounterclockwiseFromRightward) {
  Probe p("p", log);
  p.set_motion(2, 0);
  EXPECT_NEAR(p.direction(), 0, 1e-9);
  p.set_motion(2, 90);
  EXPECT_NEAR(p.direction(), 90, 1e-9);
  p.set_motion(2, 270);
  // Directions are reported from 0 up to 360, so straight down is 270 and not -90.
  EXPECT_NEAR(p.direction(), 270, 1e-9);
  EXPECT_NEAR(p.speed(), 2, 1e-9);
}

TEST_F(WorldTest, InputHeldWhileTheHoldSoundPlays) {
  screens.builders["a"] = [&](World& w) {
    add(w, "p").on_tap = [](World& w2) {
      w2.play_sound("long");
      // The hold is tied to the sound's id and ends with the sound, without a call to lift it.
      w2.hold_input_while_playing("long");
    };
  };
  world.start("a");
  world.press(100, 100);
  world.step();  // starts "long", 3 frames: frames 1 to 3
  world.press(100, 100);
  world.press_back();
  world.step();
  // The press and the Back press of frame 2 are each traced as ignored; they are dropped, not kept
  // for frame 4.
  EXPECT_EQ(trace.of("ignored").size(), 2u);
  world.step();
  world.press(100, 100);
  world.step();  // frame 4: over
  EXPECT_EQ(trace.of("tap").size(), 2u);
}

// The one finger: what it pressed is let go when it lifts, slides off, or presses again.
TEST_F(WorldTest, APressedPictureIsLetGoByReleaseSlidingOffOrTheNextPress) {
  screens.builders["a"] = [&](World& w) {
    add(w, "left", 100, 100);
    add(w, "right", 300, 100);
  };
  world.start("a");
  const struct {
    std::function<void()> input;
    Log expected;
  } steps[] = {
      {[&] { world.press(100, 100); }, {"probe:left tapped"}},
      {[&] { world.move(140, 130); }, {}},  // still on it
      {[&] { world.release(); }, {"probe:left let go"}},
      {[&] { world.release(); }, {}},  // nothing is held
      {[&] { world.press(100, 100); }, {"probe:left tapped"}},
      {[&] { world.move(300, 100); }, {"probe:left let go"}},  // off it, onto another
      {[&] { world.move(100, 100); }, {}},                     // back on: not pressed again
      {[&] { world.press(300, 100); }, {"probe:right tapped"}},
      {[&] { world.press(100, 100); }, {"probe:right let go", "probe:left tapped"}},
      {[&] {
         world.press(300, 100);
         world.release();
       },
       {"probe:left let go", "probe:right tapped", "probe:right let go"}},  // a tap
  };
  for (const auto& step : steps) {
    step.input();
    // Input is delivered only by the step, so clearing here loses none of it and removes what
    // earlier steps and the screen's creation logged.
    log.clear();
    world.step();
    // Both probes log a frame line in each step; without them the log holds just the taps and
    // let-gos, in order.
    std::erase_if(log, [](const std::string& line) { return line.ends_with(" frame"); });
    EXPECT_EQ(log, step.expected) << "frame " << world.frame();
  }
  EXPECT_EQ(trace.of("tap").size(), 5u) << "moves and releases are not taps";
}

TEST_F(WorldTest, AShakenPictureIsDrawnAsideButPressedWhereItStands) {
  struct Spy : Renderer {
    void draw(const Picture&, double x, double, double, double, double) override { drawn_x = x; }
    double drawn_x = 0;
  } spy;
  // The picture stands over x from 50 to 150 but is drawn over 110 to 210, so a press at 55 tells
  // the two apart.
  screens.builders["a"] = [&](World& w) { add(w, "p", 100, 100).offset_x = 60; };
  world.start("a");
  world.press(55, 100);  // inside where it stands, outside where it is drawn
  world.step();
  world.draw(spy);
  EXPECT_EQ(spy.drawn_x, 160);
  EXPECT_EQ(trace.of("tap").at(0).text, "probe:p");
  world.find("probe:p")->offset_x = 0;
  world.step();
  world.step();
  const auto draws = trace.of("draw");
  // The third step changes nothing and adds no entry. The second entry comes without another
  // world.draw(), so it is the step that traces.
  ASSERT_EQ(draws.size(), 2u) << "a change of offset alone is a draw, back to 0 too";
  EXPECT_EQ(draws[0].frame, 1);
  EXPECT_EQ(draws[1].frame, 2);
}

TEST(RealTolerance, ValuesCloserThanTheToleranceCountAsEqual) {
  double sum = 0.5;
  for (int i = 0; i < 10; ++i) sum += 0.05;
  EXPECT_GT(sum, 1.0);  // rounding leaves it a hair above
  EXPECT_FALSE(clearly_above(sum, 1.0));
  EXPECT_TRUE(clearly_above(1.05, 1.0));
  // Together these place the tolerance between 1e-12, which counts as equal, and 0.05, which does
  // not.
  EXPECT_FALSE(clearly_below(0.5 - 1e-12, 0.5));
  EXPECT_TRUE(clearly_below(0.45, 0.5));
}

}  // namespace
}  // namespace kenali
