// Due times are computed from the schedule's start, never summed, so rounding cannot drift.
#include "platform/sdl/frame_clock.h"

#include <algorithm>

namespace kenali::sdl {

// Counts frames from a base tick: take_due advances the count, until_next only reads it, and
// pull_in moves the base.
FrameClock::FrameClock(std::uint64_t ticks_per_second, std::uint64_t start, int frames_per_second,
                       int most_frames_at_once)
    : ticks_per_second_(ticks_per_second),
      base_(start),
      frames_per_second_(frames_per_second),
      most_at_once_(most_frames_at_once) {}

FrameClock::FrameClock(std::uint64_t ticks_per_second, int frames_per_second,
                       int most_frames_at_once)
    : FrameClock(ticks_per_second, 0, frames_per_second, most_frames_at_once) {
  started_ = false;
}

std::uint64_t FrameClock::due_time(std::uint64_t index) const {
  const std::uint64_t fps = static_cast<std::uint64_t>(frames_per_second_);
  // Whole seconds are split off so the product stays small: at 1000 ticks and 60 frames a second,
  // frame 61 is due at base + 1000 + 16.
  return base_ + index / fps * ticks_per_second_ + index % fps * ticks_per_second_ / fps;
}

int FrameClock::take_due(std::uint64_t now) {
  if (!started_) {
    base_ = now;
    started_ = true;
  }
  int count = 0;
  while (count < most_at_once_ && now >= due_time(next_)) {
    ++next_;
    ++count;
  }
  // Still due means the limit was reached. Frame 0 of the new schedule counts as taken, hence
  // next_ is 1.
  if (now >= due_time(next_)) {
    // Too far behind: the next frame comes one frame period from now.
    base_ = now;
    next_ = 1;
  }
  return count;
}

void FrameClock::pull_in(std::uint64_t ticks) {
  const std::uint64_t due = due_time(next_);
  // The pending frame becomes frame 0; the min stops the unsigned base from wrapping below zero.
  base_ = due - std::min(due, ticks);
  next_ = 0;
}

std::uint64_t FrameClock::until_next(std::uint64_t now) const {
  if (!started_) return 0;
  const std::uint64_t due = due_time(next_);
  return now >= due ? 0 : due - now;
}

}  // namespace kenali::sdl
