// The headless game: timed silent sounds, a seeded random source, no window.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "core/trace.h"
#include "runner/options.h"
#include "runner/photographer.h"
#include "runner/script.h"

namespace kenali::runner {

// photographer may be null when no screenshots were asked for; voice_folder holds the family's
// recordings (empty: none).
int run_headless(const Options& options, const std::filesystem::path& assets,
                 const std::filesystem::path& voice_folder, std::vector<ScriptEvent> script, std::uint64_t seed, TraceSink* trace,
                 Photographer* photographer);

}  // namespace kenali::runner
