// The game in a real window: SDL2 video, input and SDL_mixer sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/trace.h"
#include "runner/options.h"
#include "runner/script.h"

namespace kenali::window {

// Returns the process exit status: 0 when the game quit or ran its frames, 1 when it could
// not start (no display), with one message on standard error. memory and lock_memory keep the
// language switches and the parents' lock for the next run; null keeps them for this run only.
// voice_folder holds the family's recordings (empty: none).
int run_in_window(const runner::Options& options, const std::filesystem::path& assets,
                  const std::filesystem::path& voice_folder, std::vector<runner::ScriptEvent> script, std::uint64_t seed, TraceSink* trace,
                  LanguageMemory* memory = nullptr, LockMemory* lock_memory = nullptr);

}  // namespace kenali::window
