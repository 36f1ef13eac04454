#include "platform/web/kept_canvas.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// SDL's renderer asks EGL for no alpha, a depth buffer, no stencil and no antialiasing; a
// canvas has one context, so the one made here first is the one SDL then gets.
// clang-format off
EM_JS(int, make_kept_context, (), {
  const canvas = Module.canvas;
  if (!canvas) return 0;
  let gl = null;
  try {
    gl = canvas.getContext("webgl", {alpha: false, depth: true, stencil: false, antialias: false,
                                     preserveDrawingBuffer: true});
  } catch (e) {
    gl = null;
  }
  if (!gl) return 0;
  Module.kenaliCanvasCleared = true;
  new MutationObserver(() => { Module.kenaliCanvasCleared = true; })
    .observe(canvas, {attributes: true, attributeFilter: ["width", "height"]});
  const kept = gl.getContextAttributes();
  return kept && kept.preserveDrawingBuffer ? 1 : 0;
});

EM_JS(int, take_canvas_cleared, (), {
  const cleared = Module.kenaliCanvasCleared === true;
  Module.kenaliCanvasCleared = false;
  return cleared ? 1 : 0;
});
// clang-format on

}  // namespace

bool keep_canvas_drawing() { return make_kept_context() != 0; }

bool canvas_was_cleared() { return take_canvas_cleared() != 0; }

}  // namespace kenali::web
