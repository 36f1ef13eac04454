// Watches one game: every trace event as it happens, and the world after every frame.
#pragma once

#include <array>
#include <set>
#include <string>

#include "core/trace.h"
#include "core/world.h"
#include "known_game.h"
#include "ledger_sound.h"
#include "verdict.h"

namespace kenali::stress {

// A figure per kind of screen, indexed by app::ScreenKind.
using PerKind = std::array<std::size_t, 9>;

class GameChecker final : public TraceSink {
 public:
  // forward (may be null) receives every event too.
  GameChecker(KnownGame& known, Verdict& verdict, TraceSink* forward = nullptr)
      : known_(known), verdict_(verdict), forward_(forward) {}

  void record(const TraceEvent& event) override;
  void after_frame(const World& world, const LedgerSound& sound);

  const std::set<std::string>& visited() const { return visited_; }
  // How many times each kind of screen started.
  const PerKind& starts() const { return starts_; }
  // The most instances seen, and the frames spent, on each kind of screen.
  const PerKind& peaks() const { return peaks_; }
  const PerKind& frames_on() const { return frames_on_; }

 private:
  void screen_started(const std::string& screen);
  void check_pictures(const World& world);

  KnownGame& known_;
  Verdict& verdict_;
  TraceSink* forward_;
  std::string screen_;
  Frame last_event_frame_ = 0;
  Frame last_frame_ = -1;  // the world is checked once before its first frame
  bool quit_ = false;
  int preparations_checked_ = 0;
  std::set<std::string> visited_;
  PerKind peaks_{};
  PerKind frames_on_{};
  PerKind starts_{};
  std::string last_good_picture_;
};

}  // namespace kenali::stress
