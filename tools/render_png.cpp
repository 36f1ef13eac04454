// Renders one SVG picture to a PNG of exactly SIZE x SIZE pixels, the way the game rasterizes it.
// Usage: render_png PICTURE.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_png PICTURE.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "render_png: SIZE must be 1 to 4096 pixels, not '%s'\n", argv[2]);
    return 2;
  }
  SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
  if (!file) {
    std::fprintf(stderr, "render_png: cannot read %s\n", argv[1]);
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(file, size, size);
  SDL_RWclose(file);
  // The rasterizer keeps the picture's proportions; a picture that is not square is an error here.
  if (!picture || picture->w != size || picture->h != size) {
    std::fprintf(stderr, "render_png: cannot render %s at %dx%d (%s)\n", argv[1], size, size,
                 picture ? "it is not square" : IMG_GetError());
    SDL_FreeSurface(picture);
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[3]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    std::fprintf(stderr, "render_png: cannot write %s (%s)\n", argv[3], IMG_GetError());
    return 1;
  }
  return 0;
}
