#include "platform/web/kept_canvas.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// The page makes the context (page.js), with the attributes SDL's renderer asks EGL for and the
// drawing kept, while the game downloads; a canvas has one context, so SDL then gets that one.
// clang-format off
EM_JS(int, make_kept_context, (), {
  const gl = Module.canvas && Module.kenaliCanvasContext ? Module.kenaliCanvasContext() : null;
  if (!gl) return 0;
  const kept = gl.getContextAttributes();
  return kept && kept.preserveDrawingBuffer ? 1 : 0;
});

EM_JS(void, observe_canvas_size, (), {
  if (!Module.canvas || Module.kenaliCanvasWatched) return;
  Module.kenaliCanvasWatched = true;
  Module.kenaliCanvasCleared = true;
  new MutationObserver(() => { Module.kenaliCanvasCleared = true; })
    .observe(Module.canvas, {attributes: true, attributeFilter: ["width", "height"]});
});

EM_JS(int, take_canvas_cleared, (), {
  const cleared = Module.kenaliCanvasCleared === true;
  Module.kenaliCanvasCleared = false;
  return cleared ? 1 : 0;
});
// clang-format on

}  // namespace

bool keep_canvas_drawing() {
  if (make_kept_context() == 0) return false;
  observe_canvas_size();
  return true;
}

void watch_canvas_clears() { observe_canvas_size(); }

bool canvas_was_cleared() { return take_canvas_cleared() != 0; }

}  // namespace kenali::web
