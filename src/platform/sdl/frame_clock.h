// Paces game frames against a real clock: never ahead of it, catching up a little after a stall.
#pragma once

#include <cstdint>

namespace kenali::sdl {

class FrameClock {
 public:
  // Frame i (from 0) is due at start + i / frames_per_second seconds.
  FrameClock(std::uint64_t ticks_per_second, std::uint64_t start, int frames_per_second,
             int most_frames_at_once);
  // The same, starting at the first take_due: frame 0 is due at once whenever that comes.
  FrameClock(std::uint64_t ticks_per_second, int frames_per_second, int most_frames_at_once);

  // How many frames to run now. After a stall longer than most_frames_at_once frames, the
  // frames beyond those are dropped and the schedule restarts from now.
  int take_due(std::uint64_t now);
  // Ticks from now until the next frame is due; 0 when it is due already.
  std::uint64_t until_next(std::uint64_t now) const;
  // Moves the schedule this many ticks earlier: the next frame, and every one after it.
  void pull_in(std::uint64_t ticks);

 private:
  std::uint64_t due_time(std::uint64_t index) const;

  std::uint64_t ticks_per_second_;
  std::uint64_t base_;
  std::uint64_t next_ = 0;  // frames taken since base_
  bool started_ = true;
  int frames_per_second_;
  int most_at_once_;
};

}  // namespace kenali::sdl
