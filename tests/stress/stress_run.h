// A stress run: one seeded child playing for a number of frames, the game restarted whenever
// it quits, every frame checked.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "core/trace.h"
#include "game_checker.h"

namespace kenali::stress {

struct StressOptions {
  std::uint64_t seed = 1;
  std::int64_t frames = 1'000'000;  // over all games together
  std::filesystem::path assets;
  bool one_game = false;            // stop when the first game quits
  TraceSink* trace = nullptr;       // receives every game's events, when set
};

// Where a run is, readable from a watchdog or a crash handler.
struct Position {
  std::atomic<std::int64_t> frame{0};  // over all games
  std::atomic<std::int64_t> game_frame{0};
  std::atomic<std::uint64_t> game_seed{0};
};

struct StressResult {
  std::string failure;  // empty when every frame kept every rule
  std::int64_t frames = 0;
  int games = 0;
  std::int64_t presses = 0;
  std::int64_t sounds_started = 0;
  std::set<std::string> visited;
  PerKind peaks{};
  PerKind frames_on{};
  PerKind starts{};
  // The last game: its random seed, its frames, and its input as a script.
  std::uint64_t game_seed = 0;
  std::int64_t game_frames = 0;
  std::string script;
};

StressResult run_stress(const StressOptions& options, Position* position = nullptr);

// The random seed of the game-th game (from 1) of a run.
std::uint64_t game_seed(std::uint64_t run_seed, int game);

}  // namespace kenali::stress
