// Renders pictures through SDL_image, the same way the game rasterizes them, onto one PNG grid.
// Usage: contact_sheet OUT.png CELL COLUMNS PICTURE...   (CELL is W or WxH pixels)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

SDL_Surface* load_sized(const char* path, int width, int height) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) return nullptr;
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(file, width, height);
  SDL_RWclose(file);
  if (!picture) picture = IMG_Load(path);  // raster pictures
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: contact_sheet OUT.png CELL COLUMNS PICTURE...  (CELL: W or WxH)\n");
    return 2;
  }
  int cell = 0;
  int cell_h = 0;
  if (std::sscanf(argv[2], "%dx%d", &cell, &cell_h) < 2) cell_h = cell;
  const int columns = std::atoi(argv[3]);
  if (cell < 8 || cell > 4096 || cell_h < 8 || cell_h > 4096 || columns < 1 || columns > 64) {
    std::fprintf(stderr, "contact_sheet: bad cell size or column count\n");
    return 2;
  }
  std::vector<const char*> paths(argv + 4, argv + argc);
  const int count = static_cast<int>(paths.size());
  const int rows = (count + columns - 1) / columns;
  const int gap = cell / 16;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
      0, columns * (cell + gap) + gap, rows * (cell_h + gap) + gap, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return 1;
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0xC8, 0xC8, 0xC8));
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    SDL_Rect where{gap + (i % columns) * (cell + gap), gap + (i / columns) * (cell_h + gap), cell,
                   cell_h};
    SDL_FillRect(sheet, &where, SDL_MapRGB(sheet->format, 0xFF, 0xFF, 0xFF));
    SDL_Surface* picture = load_sized(paths[static_cast<std::size_t>(i)], cell, cell_h);
    if (!picture || picture->w == 0 || picture->h == 0) {
      std::fprintf(stderr, "contact_sheet: cannot render %s: %s\n", paths[i], IMG_GetError());
      SDL_FillRect(sheet, &where, SDL_MapRGB(sheet->format, 0xFF, 0x00, 0xFF));
      ++failures;
    } else {
      SDL_BlitScaled(picture, nullptr, sheet, &where);
    }
    SDL_FreeSurface(picture);
  }
  const int saved = IMG_SavePNG(sheet, argv[1]);
  SDL_FreeSurface(sheet);
  if (saved != 0) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
