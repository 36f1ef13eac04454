// Which of SDL's video and render drivers the window uses. A driver named in SDL_VIDEODRIVER or
// SDL_RENDER_DRIVER is always respected.
#pragma once

#include <SDL.h>

namespace kenali::sdl {

// Names the video drivers to try, before SDL's video starts: only those that show something,
// and only where their display is, since SDL would otherwise fall back to drawing offscreen
// and a game without a display would seem to run. False, with SDL's error set, when there is
// no display at all.
bool choose_display_driver();

// The window's renderer: SDL's own software renderer where there is no graphics device, or
// where OpenGL turns out to be emulated on the processor, which costs far more time and
// memory; else SDL's first choice.
SDL_Renderer* create_renderer(SDL_Window* window);

bool is_software_renderer(SDL_Renderer* renderer);

// Whether this SDL was built with its software renderer (the browser's WebGL game's is not).
bool has_software_renderer();

}  // namespace kenali::sdl
