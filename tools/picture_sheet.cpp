// The contact-sheet renderer shared by the picture tools.
#include "picture_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace kenali::tools {
namespace {

// Tries the file as an SVG at the wanted size, then as any other format at its own size. Returns
// null when both fail; otherwise the caller must free the surface.
SDL_Surface* load_sized(const char* path, int width, int height) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) return nullptr;
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(file, width, height);
  // The SVG loader leaves the stream open, so it is closed here whether or not loading worked.
  SDL_RWclose(file);
  if (!picture) picture = IMG_Load(path);  // raster pictures
  return picture;
}

}  // namespace

int write_picture_sheet(const std::string& out_png, const std::vector<std::string>& pictures,
                        int cell_width, int cell_height, int columns) {
  const int count = static_cast<int>(pictures.size());
  // Rounds up, so a part-filled last row gets its space: 13 pictures in 4 columns make 4 rows.
  // Needs columns of at least 1.
  const int rows = (count + columns - 1) / columns;
  const int gap = cell_width / 16;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * (cell_width + gap) + gap,
                                                      rows * (cell_height + gap) + gap, 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return -1;
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0xC8, 0xC8, 0xC8));
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    // With cells of 200 the gap is 12, so picture 5 of a 4-column sheet is in column 1, row 1, at
    // (224, 224).
    SDL_Rect where{gap + (i % columns) * (cell_width + gap),
                   gap + (i / columns) * (cell_height + gap), cell_width, cell_height};
    SDL_FillRect(sheet, &where, SDL_MapRGB(sheet->format, 0xFF, 0xFF, 0xFF));
    const char* path = pictures[static_cast<std::size_t>(i)].c_str();
    SDL_Surface* picture = load_sized(path, cell_width, cell_height);
    if (!picture || picture->w == 0 || picture->h == 0) {
      std::fprintf(stderr, "cannot render %s: %s\n", path, IMG_GetError());
      SDL_FillRect(sheet, &where, SDL_MapRGB(sheet->format, 0xFF, 0x00, 0xFF));
      // A failed picture is counted and the rest are still drawn.
      ++failures;
    } else {
      SDL_BlitScaled(picture, nullptr, sheet, &where);
    }
    // Freeing null does nothing, so this serves the failed case too.
    SDL_FreeSurface(picture);
  }
  const int saved = IMG_SavePNG(sheet, out_png.c_str());
  SDL_FreeSurface(sheet);
  if (saved != 0) {
    std::fprintf(stderr, "cannot write %s\n", out_png.c_str());
    return -1;
  }
  return failures;
}

}  // namespace kenali::tools
