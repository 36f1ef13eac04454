// Game frames against a display's refreshes. A browser calls the frame loop once per refresh; a
// frame due at nearly the same moment as a call would run at that call or the next one as the
// calls jitter, and 30 frames a second on a 60 Hz display would come one, then three refreshes
// apart. So each frame may run a little early (or late), by an amount that keeps the moment it
// becomes due half a refresh away from the calls, where their jitter cannot reach it. When the
// two clocks drift apart by half a refresh, frames move to the neighbouring call, once.
#pragma once

namespace kenali::web {

class RefreshPacing {
 public:
  // At each call, in ms of the page's clock.
  void called_at(double ms) {
    const double interval = ms - last_call_;
    last_call_ = ms;
    if (interval > 0 && interval < kLongestInterval) refresh_ += (interval - refresh_) * kWeight;
  }

  // After a call that ran frames: ms until the next frame is due, 0 when it is due already.
  void frame_ran(double until_next_ms, double frame_ms) {
    if (until_next_ms <= 0) return;                // behind: the catch-up rule has it
    const double late = frame_ms - until_next_ms;  // how late the last frame ran
    late_ += (late - late_) * kWeight;
    // Within half a refresh (and a margin, so that it does not go back and forth) of the call
    // it runs at; beyond that, the neighbouring call is the nearer one.
    if (late_ > refresh_ / 2 + kMargin) late_ -= refresh_;
    if (late_ < -refresh_ / 2 - kMargin) late_ += refresh_;
  }

  // How early the next frame may run, in ms (negative: how late it must be).
  double early_ms() const { return refresh_ / 2 - late_; }
  double refresh_ms() const { return refresh_; }

 private:
  static constexpr double kLongestInterval = 50;  // longer: the page was hidden or busy
  static constexpr double kWeight = 0.2;
  static constexpr double kMargin = 3;
  double last_call_ = 0;
  double refresh_ = 1000.0 / 60;
  double late_ = 0;
};

// The time between calls, smoothed, however long: a page that cannot paint at the display's
// rate calls less often. A pause longer than kLongestPause (a hidden page) is not counted.
class CallInterval {
 public:
  void called_at(double ms) {
    const double interval = ms - last_call_;
    last_call_ = ms;
    if (interval > 0 && interval < kLongestPause) interval_ += (interval - interval_) * kWeight;
  }
  double interval_ms() const { return interval_; }

 private:
  static constexpr double kLongestPause = 500;
  static constexpr double kWeight = 0.2;
  double last_call_ = 0;
  double interval_ = 1000.0 / 60;
};

}  // namespace kenali::web
