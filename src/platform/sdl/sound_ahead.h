// Sounds got ready ahead: those the screens a tap or Back can lead to will need are decoded in
// the idle time between frames, one whole sound at a time, so that a screen starts without
// decoding its sounds first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kenali::sdl {

// What a sound service offers the work ahead.
class SoundStore {
 public:
  enum class Got {
    ready,    // it was ready already: nothing decoded
    decoded,  // decoded now
    absent,   // its file is not there (yet): nothing done, nothing said
    no_room,  // it would only fit by freeing a sound playing, the screen's own or one wanted
  };
  virtual ~SoundStore() = default;
  // The sounds wanted next, in place of those wanted before: kept over others as memory runs
  // short.
  virtual void keep_ahead(const std::vector<std::string>& assets) = 0;
  // Gets one sound ready as it would play now: the spoken language's, the family's recording
  // where there is one.
  virtual Got get_ready(std::string_view asset) = 0;
  // The bytes of decoded sound held.
  virtual std::size_t bytes() const = 0;
  // The sounds the screen shown got ready without decoding them (see MixerSound's
  // prepare_ahead), once each: they are decoded ahead first, or when they play.
  virtual std::vector<std::string> take_waiting() { return {}; }
  virtual bool has_waiting() const { return false; }
};

class SoundAhead {
 public:
  // The time now, in ticks (of any clock, as long as run() is given budgets in the same ticks).
  using Clock = std::function<std::uint64_t()>;

  SoundAhead(SoundStore& store, Clock clock) : store_(store), clock_(std::move(clock)) {}

  // The sounds wanted next, the likeliest first, with repeats, in place of those before (but
  // the screen's own waiting, which come first).
  void plan(const std::vector<std::string>& wanted);
  // Gets sounds ready within budget ticks: at most kMostDecodes, each only when a decode as
  // long as the dearest of the last few is expected to end within what is left. With none
  // timed, one decode at the start of the call tells what one costs.
  void run(std::uint64_t budget);

  bool idle() const { return queue_.empty() && own_.empty() && !store_.has_waiting(); }
  const std::deque<std::string>& queued() const { return queue_; }

  // A decode is one call that cannot be cut short: a couple fill a slice.
  static constexpr int kMostDecodes = 2;
  // How many decodes' times are remembered: one slowed by other work soon leaves.
  static constexpr std::size_t kTimesKept = 4;
  // After this many calls in a row in which none fitted, the times are forgotten, so that one
  // decode slowed far beyond any budget does not stop the work for good.
  static constexpr int kForgetAfterCalls = 30;

 private:
  std::uint64_t expected() const;

  SoundStore& store_;
  Clock clock_;
  std::deque<std::string> queue_;
  std::deque<std::string> own_;  // the screen's own, before those of the screens next to it
  std::deque<std::uint64_t> times_;  // of the last decodes, in ticks
  int calls_without_room_ = 0;
};

}  // namespace kenali::sdl
