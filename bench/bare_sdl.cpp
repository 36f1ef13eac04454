// The baseline for the window benchmark: the same window as the game, cleared and presented
// 30 times a second, and nothing else.
// Usage: bare_sdl [--frames N] [--display WxH]
#include <SDL.h>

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
