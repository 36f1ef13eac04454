// Plain numbers on a plain object, so that any driver can read them with one expression.
#include "runner/web/page_stats.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, make_stats, (),
      { window.kenaliStats = {firstFrameMs: null, frame: 0, stepMs: []}; });
// clang-format on

// clang-format off
EM_JS(void, add_step, (double milliseconds, double frame), {
  const stats = window.kenaliStats;
  if (stats.firstFrameMs === null && frame >= 1) stats.firstFrameMs = performance.now();
  stats.frame = frame;
  stats.stepMs.push(milliseconds);
  if (stats.stepMs.length > 20000) stats.stepMs.shift();
});
// clang-format on

}  // namespace

void start_stats() { make_stats(); }

void record_step(double milliseconds, std::int64_t frame) {
  add_step(milliseconds, static_cast<double>(frame));
}

}  // namespace kenali::web
