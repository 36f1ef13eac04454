// window.kenaliStats, the page's timing figures for benchmarks: firstFrameMs (when the first
// frame was shown, from the start of navigation), frame (the last game frame run) and stepMs
// (each main-loop call's wall time, the last 20000).
#pragma once

#include <cstdint>

namespace kenali::web {

void start_stats();
// After each main-loop call: how long it took, and the game's frame by then.
void record_step(double milliseconds, std::int64_t frame);

}  // namespace kenali::web
