// The browser's pacing of 30 game frames a second on a display's refreshes, simulated: calls
// once per refresh with a jitter of 2 ms either way, at every phase between the game's clock
// and the display's.
#include "runner/web/refresh_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "platform/sdl/frame_clock.h"

namespace kenali::web {
namespace {

constexpr std::uint64_t kTicksPerMs = 1000;

// Refreshes between successive game frames, counted after the first two simulated seconds (the
// pacing settles, and may move frames to the neighbouring call once, meanwhile). With tap_every,
// a press comes at every tap_every-th call and is delivered as the page does: at once when the
// next frame is due within a refresh, the schedule moved a refresh earlier; the calls a press
// waited for its frame are counted in waited.
std::map<int, int> gaps(double refresh_ms, double phase_ms, bool paced, int tap_every = 0,
                        std::map<int, int>* waited = nullptr) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-2, 2);
  sdl::FrameClock clock(1000 * kTicksPerMs, 0, 30, 5);
  RefreshPacing pacing;
  std::map<int, int> counted;
  int last = -1;
  int pressed_at = -1;
  const auto refresh = static_cast<std::uint64_t>(refresh_ms * kTicksPerMs);
  for (int call = 0; call < 60 * 20; ++call) {
    // The page's clock starts at zero: a first call's jitter cannot take it below.
    const double now = std::max(0.0, phase_ms + call * refresh_ms + jitter(random));
    if (tap_every > 0 && call % tap_every == 0) pressed_at = call;
    pacing.called_at(now);
    const double early = paced ? pacing.early_ms() : 0;
    const auto ticks = static_cast<std::uint64_t>(std::max(0.0, now + early) * kTicksPerMs);
    int due = clock.take_due(ticks);
    if (due == 0 && pressed_at >= 0 && clock.until_next(ticks) <= refresh) {
      clock.pull_in(refresh);
      due = clock.take_due(ticks);
    }
    if (due == 0) continue;
    if (pressed_at >= 0 && waited) ++(*waited)[call - pressed_at];
    pressed_at = -1;
    const auto at_call = static_cast<std::uint64_t>(now * kTicksPerMs);
    pacing.frame_ran(static_cast<double>(clock.until_next(at_call)) / kTicksPerMs, 1000.0 / 30);
    if (last >= 0 && now > 2000) ++counted[call - last];
    last = call;
  }
  return counted;
}

// Frames that do not come the given number of refreshes after the one before.
int irregular(const std::map<int, int>& counted, int refreshes) {
  int count = 0;
  for (const auto& [gap, times] : counted) {
    if (gap != refreshes) count += times;
  }
  return count;
}

TEST(RefreshPacing, ThirtyFramesOnEveryOtherRefreshAtAnyPhase) {
  // At most one move to the neighbouring call, when the pacing settles near its margin.
  for (double phase = 0; phase < 16.6; phase += 0.5) {
    EXPECT_LE(irregular(gaps(1000.0 / 60, phase, true), 2), 1) << "phase " << phase;
  }
}

TEST(RefreshPacing, WithoutItSomePhasesStutter) {
  int worst = 0;
  for (double phase = 0; phase < 16.6; phase += 0.5) {
    worst = std::max(worst, irregular(gaps(1000.0 / 60, phase, false), 2));
  }
  EXPECT_GT(worst, 10);
}

TEST(RefreshPacing, ASlightlySlowerDisplayKeepsTheRhythmBetweenRareSlips) {
  // 59.94 Hz: the game's clock gains a refresh every 17 s; one irregular step each time.
  EXPECT_LE(irregular(gaps(1000.0 / 59.94, 3, true), 2), 2);
}

TEST(RefreshPacing, A120HzDisplayGetsAFrameEveryFourRefreshes) {
  for (double phase = 0; phase < 8.3; phase += 0.5) {
    EXPECT_LE(irregular(gaps(1000.0 / 120, phase, true), 4), 1) << "phase " << phase;
  }
}

TEST(RefreshPacing, APressRunsTheNextFrameAtOnceAndTheRhythmStays) {
  for (double phase = 0; phase < 16.6; phase += 1.5) {
    std::map<int, int> waited;
    const std::map<int, int> counted = gaps(1000.0 / 60, phase, true, 97, &waited);
    // Each press is delivered in the call it came in: its frame a refresh after the one before,
    // the frames after it on every other refresh again.
    EXPECT_EQ(waited.size(), 1u) << "phase " << phase;
    EXPECT_EQ(waited.begin()->first, 0) << "phase " << phase;
    const int presses = waited.begin()->second;
    EXPECT_GT(presses, 10);
    EXPECT_LE(counted.count(1) ? counted.at(1) : 0, presses);
    EXPECT_LE(irregular(counted, 2) - (counted.count(1) ? counted.at(1) : 0), 1) << "phase " << phase;
  }
}

// A page whose painting holds its calls 80 ms apart is seen as such; a hidden page's pause is
// not counted.
TEST(CallInterval, FollowsCallsFarApartButNotAPause) {
  CallInterval calls;
  double now = 0;
  for (int i = 0; i < 60; ++i) calls.called_at(now += 1000.0 / 60);
  EXPECT_NEAR(calls.interval_ms(), 1000.0 / 60, 0.1);
  for (int i = 0; i < 40; ++i) calls.called_at(now += 80);
  EXPECT_NEAR(calls.interval_ms(), 80, 0.5);
  calls.called_at(now += 5000);
  EXPECT_NEAR(calls.interval_ms(), 80, 0.5);
}

}  // namespace
}  // namespace kenali::web
