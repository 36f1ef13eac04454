// How long our large pictures take to make: whole (as a screen that cannot wait makes them),
// and a band at a time as the work between frames does, asking for 8 rows a call (as it does on
// a slowed machine; the longest call beside it) and for 200. Best of five; whole pictures use
// the threads that help, as in the game, the bands one. Prints figures; asserts nothing.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/sdl/picture_raster.h"

namespace {

using kenali::sdl::RasterRequest;

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::time_point begin, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - begin).count();
}

double milliseconds_to(const RasterRequest& request, const std::filesystem::path& folder,
                       int step, double* longest_call = nullptr) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto begin = Clock::now();
    SDL_Surface* made = nullptr;
    if (step == 0) {
      made = kenali::sdl::rasterize(folder, request).surface;
    } else {
      auto work = kenali::sdl::start_picture(folder, request);
      double longest = 0;
      while (work->rows_left() > 0) {
        const auto call = Clock::now();
        work->rasterize(step);
        longest = std::max(longest, milliseconds(call, Clock::now()));
      }
      if (longest_call) *longest_call = run == 0 ? longest : std::min(*longest_call, longest);
      made = work->take().surface;
    }
    const auto end = Clock::now();
    SDL_FreeSurface(made);
    best = std::min(best, milliseconds(begin, end));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/pictures";
  const RasterRequest pictures[] = {
      {"ui/bg_laut", 1280, 800},          {"ui/bg_laut", 320, 200},
      {"ui/bg_main", 1280, 800},          {"ui/title_frame", 900, 300},
      {"ui/banner", 1280, 200},           {"ui/mode_tebak_bunga", 400, 400},
      {"ui/category_laut", 300, 300},     {"items/kudalaut", 256, 256},
  };
  std::printf("%-22s %9s %9s %9s %13s %9s\n", "picture", "size", "whole", "8 rows", "longest call",
              "200 rows");
  for (const RasterRequest& picture : pictures) {
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", picture.width, picture.height);
    double longest = 0;
    const double whole = milliseconds_to(picture, folder, 0);
    const double small = milliseconds_to(picture, folder, 8, &longest);
    std::printf("%-22s %9s %6.1f ms %6.1f ms %10.1f ms %6.1f ms\n", picture.name.c_str(), size,
                whole, small, longest, milliseconds_to(picture, folder, 200));
  }
}
