// Checks on screenshots for the window tests, so they need nothing beyond SDL_image.
//   png_check size A.png                 prints WIDTHxHEIGHT
//   png_check busy A.png                 fails on a blank picture (almost one colour)
//   png_check alike A.png B.png LIMIT    fails unless the mean channel difference is <= LIMIT
//   png_check apart A.png B.png SHARE    fails unless more than SHARE of the pixels differ
//   png_check pixel A.png X Y            prints R G B
//   png_check safe-zone A.png DARKEST    fails unless every pixel is opaque and none outside the
//                                        middle circle of 80 % of the width (a maskable icon's
//                                        safe zone) has a channel sum below DARKEST
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Picture = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Picture load(const char* file) {
  SDL_Surface* loaded = IMG_Load(file);
  SDL_Surface* rgb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  SDL_FreeSurface(loaded);
  if (!rgb) std::fprintf(stderr, "png_check: cannot read %s (%s)\n", file, SDL_GetError());
  return Picture(rgb, SDL_FreeSurface);
}

const Uint8* at(const SDL_Surface* p, int x, int y) {
  return static_cast<const Uint8*>(p->pixels) + y * p->pitch + x * 3;
}

bool same_size(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w == b->w && a->h == b->h) return true;
  std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
  return false;
}

// Blank: nearly every pixel has the colour of the first one.
int busy(const SDL_Surface* p) {
  long long other = 0;
  const Uint8* first = at(p, 0, 0);
  for (int y = 0; y < p->h; ++y) {
    for (int x = 0; x < p->w; ++x) {
      const Uint8* c = at(p, x, y);
      if (std::abs(c[0] - first[0]) + std::abs(c[1] - first[1]) + std::abs(c[2] - first[2]) > 24) {
        ++other;
      }
    }
  }
  const double share = static_cast<double>(other) / (static_cast<double>(p->w) * p->h);
  std::printf("%.4f of the pixels differ from the corner's colour\n", share);
  return share > 0.05 ? 0 : 1;
}

int alike(const SDL_Surface* a, const SDL_Surface* b, double limit) {
  if (!same_size(a, b)) return 1;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      for (int c = 0; c < 3; ++c) sum += std::abs(at(a, x, y)[c] - at(b, x, y)[c]);
    }
  }
  const double mean = sum / (3.0 * a->w * a->h);
  std::printf("mean channel difference %.4f (limit %.4f)\n", mean, limit);
  return mean <= limit ? 0 : 1;
}

int apart(const SDL_Surface* a, const SDL_Surface* b, double share) {
  if (!same_size(a, b)) return 0;
  long long differing = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      if (std::memcmp(at(a, x, y), at(b, x, y), 3) != 0) ++differing;
    }
  }
  const double found = static_cast<double>(differing) / (static_cast<double>(a->w) * a->h);
  std::printf("%.4f of the pixels differ (needed more than %.4f)\n", found, share);
  return found > share ? 0 : 1;
}

// A maskable icon: the background fills the square, and the art (outlined in dark lines) stays
// within the safe zone, where no launcher's shape cuts it.
int safe_zone(const char* file, int darkest) {
  SDL_Surface* loaded = IMG_Load(file);
  Picture p(loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
            SDL_FreeSurface);
  SDL_FreeSurface(loaded);
  if (!p) {
    std::fprintf(stderr, "png_check: cannot read %s (%s)\n", file, SDL_GetError());
    return 2;
  }
  const double middle_x = p->w / 2.0;
  const double middle_y = p->h / 2.0;
  const double radius = 0.4 * p->w;
  long long see_through = 0;
  long long dark_outside = 0;
  for (int y = 0; y < p->h; ++y) {
    for (int x = 0; x < p->w; ++x) {
      const Uint8* c = static_cast<const Uint8*>(p->pixels) + y * p->pitch + x * 4;
      if (c[3] != 255) ++see_through;
      const double dx = x + 0.5 - middle_x;
      const double dy = y + 0.5 - middle_y;
      if (dx * dx + dy * dy > radius * radius && c[0] + c[1] + c[2] < darkest) ++dark_outside;
    }
  }
  std::printf("%lld pixels not opaque, %lld outside the safe zone darker than %d\n", see_through,
              dark_outside, darkest);
  return see_through == 0 && dark_outside == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: png_check size|busy|alike|apart|pixel|safe-zone FILE...\n");
    return 2;
  }
  const char* what = argv[1];
  if (std::strcmp(what, "safe-zone") == 0 && argc == 4) return safe_zone(argv[2], std::atoi(argv[3]));
  Picture a = load(argv[2]);
  if (!a) return 2;
  if (std::strcmp(what, "size") == 0) {
    std::printf("%dx%d\n", a->w, a->h);
    return 0;
  }
  if (std::strcmp(what, "busy") == 0) return busy(a.get());
  if (std::strcmp(what, "pixel") == 0 && argc == 5) {
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    if (x < 0 || y < 0 || x >= a->w || y >= a->h) return 2;
    const Uint8* c = at(a.get(), x, y);
    std::printf("%d %d %d\n", c[0], c[1], c[2]);
    return 0;
  }
  if (argc == 5 && (std::strcmp(what, "alike") == 0 || std::strcmp(what, "apart") == 0)) {
    Picture b = load(argv[3]);
    if (!b) return 2;
    const double bound = std::atof(argv[4]);
    return std::strcmp(what, "alike") == 0 ? alike(a.get(), b.get(), bound)
                                           : apart(a.get(), b.get(), bound);
  }
  std::fprintf(stderr, "png_check: bad arguments\n");
  return 2;
}
