// One run of the game: the world, its screens and the scripted input, frame by frame.
// The headless runner and the window both drive a session, so both give the same trace.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/world.h"
#include "runner/options.h"
#include "runner/script.h"
#include "screens/game_screens.h"

namespace kenali::runner {

class Session {
 public:
  Session(const Options& options, Services services, std::vector<ScriptEvent> script,
          std::uint64_t seed);

  // Runs one frame with its scripted input; presses given live (window input) before this call
  // come first.
  void run_frame();
  bool finished() const;

  World& world() { return world_; }
  const World& world() const { return world_; }

 private:
  void feed_script();
  std::pair<double, double> point_of(const ScriptEvent& event) const;

  screens::GameScreens screens_;
  World world_;
  std::vector<ScriptEvent> script_;
  std::size_t next_event_ = 0;
  std::optional<Frame> last_frame_;
};

// Where a press lands for "tap OBJECT" when there is no such object: nowhere on the canvas.
inline constexpr double kNowhere = -1;

}  // namespace kenali::runner
