// window.kenaliStats, the page's timing figures for benchmarks: firstFrameMs (when the first
// frame was shown, from the start of navigation), frame (the last game frame run), stepMs
// (each main-loop call's wall time, the last 20000), screen and screenShownMs (the screen the
// last frame showed, and when the first frame of it was painted), wasmBytes (the wasm memory's
// size, which only grows), pictureBytes (the pictures' textures held, now and at the most) and
// soundBytes (the decoded sounds held, now and at the most).
#pragma once

#include <cstdint>
#include <string>

namespace kenali::web {

void start_stats();
// After each main-loop call: how long it took, the game's frame by then, its screen, and the
// bytes of picture textures and of decoded sounds held.
void record_step(double milliseconds, std::int64_t frame, const std::string& screen,
                 std::size_t picture_bytes, std::size_t sound_bytes);

}  // namespace kenali::web
