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
// pacing settles, and may move frames to the neighbouring call once, meanwhile).
std::map<int, int> gaps(double refresh_ms, double phase_ms, bool paced) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-2, 2);
  sdl::FrameClock clock(1000 * kTicksPerMs, 0, 30, 5);
  RefreshPacing pacing;
  std::map<int, int> counted;
  int last = -1;
  for (int call = 0; call < 60 * 20; ++call) {
    // The page's clock starts at zero: a first call's jitter cannot take it below.
    const double now = std::max(0.0, phase_ms + call * refresh_ms + jitter(random));
    pacing.called_at(now);
    const double early = paced ? pacing.early_ms() : 0;
    const auto ticks = static_cast<std::uint64_t>(std::max(0.0, now + early) * kTicksPerMs);
    if (clock.take_due(ticks) == 0) continue;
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
