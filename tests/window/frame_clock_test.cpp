// Pacing against a clock of 3000 ticks a second: a frame every 100 ticks.
#include "platform/sdl/frame_clock.h"

#include <gtest/gtest.h>

namespace kenali::sdl {
namespace {

constexpr std::uint64_t kSecond = 3000;
constexpr std::uint64_t kStart = 500;

TEST(FrameClock, NeverRunsAheadOfTheClock) {
  FrameClock clock(kSecond, kStart, 30, 5);
  EXPECT_EQ(clock.take_due(kStart), 1);  // the first frame at once
  EXPECT_EQ(clock.take_due(kStart), 0);
  EXPECT_EQ(clock.take_due(kStart + 99), 0);
  EXPECT_EQ(clock.until_next(kStart + 99), 1u);
  EXPECT_EQ(clock.take_due(kStart + 100), 1);
  EXPECT_EQ(clock.until_next(kStart + 100), 100u);
}

TEST(FrameClock, StartedByItsFirstCallRunsTheFirstFrameThen) {
  FrameClock clock(kSecond, 30, 5);
  EXPECT_EQ(clock.until_next(kStart), 0u);
  EXPECT_EQ(clock.take_due(kStart), 1);
  EXPECT_EQ(clock.take_due(kStart + 99), 0);
  EXPECT_EQ(clock.take_due(kStart + 100), 1);
}

TEST(FrameClock, ThirtyFramesASecondWithoutDrift) {
  // Ticks that do not divide evenly by 30 must still give exactly 30 frames in each second.
  const std::uint64_t odd_second = 1'000'003;
  FrameClock clock(odd_second, 0, 30, 5);
  int frames = 0;
  for (std::uint64_t now = 0; now < 100 * odd_second; now += odd_second / 1000) {
    frames += clock.take_due(now);
  }
  EXPECT_EQ(frames, 3000);
}

TEST(FrameClock, CatchesUpABoundedNumberOfFramesAfterAStall) {
  FrameClock clock(kSecond, kStart, 30, 5);
  ASSERT_EQ(clock.take_due(kStart), 1);
  // Three frames late: all three run.
  EXPECT_EQ(clock.take_due(kStart + 300), 3);
  // Two seconds late: five run, the rest are dropped, and the next comes a frame from now.
  const std::uint64_t late = kStart + 2300;
  EXPECT_EQ(clock.take_due(late), 5);
  EXPECT_EQ(clock.take_due(late), 0);
  EXPECT_EQ(clock.until_next(late), 100u);
  EXPECT_EQ(clock.take_due(late + 100), 1);
}

}  // namespace
}  // namespace kenali::sdl
