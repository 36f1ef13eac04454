/* Preloaded into the benchmarked programs: notes how long after BENCH_T0_NS (nanoseconds of
 * CLOCK_REALTIME, taken just before the program was started) the first frame was presented,
 * and with which renderer, into the file BENCH_REPORT. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int reported;

static void report(SDL_Renderer* renderer) {
  if (reported) return;
  reported = 1;
  const char* t0 = getenv("BENCH_T0_NS");
  const char* path = getenv("BENCH_REPORT");
  if (!t0 || !path) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const long long elapsed = (long long)now.tv_sec * 1000000000LL + now.tv_nsec - atoll(t0);
  SDL_RendererInfo info;
  const char* name = renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "?";
  FILE* out = fopen(path, "w");
  if (!out) return;
  fprintf(out, "%.1f %s\n", elapsed / 1e6, name);
  fclose(out);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  report(renderer);
}
