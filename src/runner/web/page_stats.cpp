// Plain numbers on a plain object, so that any driver can read them with one expression.
#include "runner/web/page_stats.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, make_stats, (), {
  window.kenaliStats = {firstFrameMs: null, frame: 0, stepMs: [], screen: "", screenShownMs: null,
                        wasmBytes: 0, pictureBytes: 0, mostPictureBytes: 0, soundBytes: 0,
                        mostSoundBytes: 0};
});
// clang-format on

// clang-format off
EM_JS(void, add_step, (double milliseconds, double frame, const char* screen, double pictures,
                       double sounds), {
  const stats = window.kenaliStats;
  const now = performance.now();
  if (stats.firstFrameMs === null && frame >= 1) {
    stats.firstFrameMs = now;
    // The page's own title picture, shown while the game downloaded, gives way to the game.
    if (Module.kenaliShown) Module.kenaliShown();
  }
  stats.frame = frame;
  stats.stepMs.push(milliseconds);
  if (stats.stepMs.length > 20000) stats.stepMs.shift();
  const shown = UTF8ToString(screen);
  if (shown !== stats.screen) {
    stats.screen = shown;
    stats.screenShownMs = now;
  }
  stats.wasmBytes = HEAP8.buffer.byteLength;
  stats.pictureBytes = pictures;
  stats.mostPictureBytes = Math.max(stats.mostPictureBytes, pictures);
  stats.soundBytes = sounds;
  stats.mostSoundBytes = Math.max(stats.mostSoundBytes, sounds);
});
// clang-format on

}  // namespace

void start_stats() { make_stats(); }

void record_step(double milliseconds, std::int64_t frame, const std::string& screen,
                 std::size_t picture_bytes, std::size_t sound_bytes) {
  add_step(milliseconds, static_cast<double>(frame), screen.c_str(),
           static_cast<double>(picture_bytes), static_cast<double>(sound_bytes));
}

}  // namespace kenali::web
