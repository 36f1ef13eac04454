// The page's canvas keeps what was drawn from one frame to the next, as a window does, so a
// frame in which a few pieces move paints only those parts. A browser that composites in
// software reads the whole canvas back at every paint whatever was drawn; what the parts save
// is the drawing itself.
#pragma once

namespace kenali::web {

// Takes the canvas's WebGL context, made by the page while the game downloads (or now, if it was
// not yet), before SDL asks for one (and then gets this one): with the attributes SDL's
// renderer asks for and the drawing kept. False where the browser would not keep it (or has no
// WebGL): frames are then painted whole.
bool keep_canvas_drawing();

// From now on canvas_was_cleared() tells when the canvas was cleared (keep_canvas_drawing()
// does this itself): for the game that draws on a 2D canvas, which puts only the changed parts
// on it.
void watch_canvas_clears();

// Whether the canvas was cleared since the last call: setting its size, even to the size it
// has, clears it, and SDL sets it at every resize of the page.
bool canvas_was_cleared();

}  // namespace kenali::web
