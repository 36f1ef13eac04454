// The baseline for the window benchmark: the same window as the game, cleared and presented
// 30 times a second, and nothing else. Built for the browser too (bench/web/web_bench.sh), where
// the page calls it once a display refresh and it counts its frames in window.kenaliStats as
// the game does, for the page benchmark's frame times.
// Usage: bare_sdl [--frames N] [--display WxH]
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A frame is due every 1/30 s, at the refresh nearest its time (the refresh's own time, not the
// moment the call comes), and never two in one refresh.
EM_JS(void, start_stats, (), {
  window.kenaliStats = {frame: 0, stepMs: [], next: document.timeline.currentTime, stepStart: 0};
});
EM_JS(int, frame_due, (), {
  const stats = window.kenaliStats;
  const now = document.timeline.currentTime;
  if (now < stats.next - 1000 / 120) return 0;
  stats.next = Math.max(stats.next + 1000 / 30, now + 1000 / 60);
  stats.stepStart = performance.now();
  return 1;
});
EM_JS(void, frame_done, (), {
  const stats = window.kenaliStats;
  stats.frame++;
  stats.stepMs.push(performance.now() - stats.stepStart);
});
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  long frames = -1;
  int width = 1280;
  int height = 800;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--display") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
  }
  // The game's hints that bear on opening and presenting.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Kenali", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
#ifdef __EMSCRIPTEN__
  static SDL_Renderer* page_renderer = renderer;
  start_stats();
  emscripten_set_main_loop(
      [] {
        if (!frame_due()) return;
        SDL_SetRenderDrawColor(page_renderer, 0, 0, 0, 255);
        SDL_RenderClear(page_renderer);
        SDL_RenderPresent(page_renderer);
        frame_done();
      },
      0, 1);
#endif
  const Uint64 second = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
    if (quit) break;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const Uint64 due = start + static_cast<Uint64>(frame + 1) * second / 30;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / second + 1));
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
