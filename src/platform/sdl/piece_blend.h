// Confetti painted by hand into the window's pixels: a piece's sprite kept as the runs of its
// pixels that show, each ready to blend with two multiplies. The result is SDL's own blender's
// to the bit (its per-pixel alpha blend of ARGB onto 32-bit RGB), without its cost per copy:
// clear pixels are never visited, and nothing is converted on the way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kenali::sdl {

struct PieceImage {
  // A row's pixels that show, side by side: from x, length of them.
  struct Run {
    std::int16_t y;
    std::int16_t x;
    std::int32_t length;
  };
  int width = 0;
  int height = 0;
  SDL_Rect box{};  // the smallest box holding every pixel that shows; empty when none does
  std::uint32_t run_count = 0;
  std::uint32_t pixel_count = 0;
  // In one block, read straight through: the runs, then per pixel what it adds (its colour at
  // its opacity), then per pixel how much of the pixel under it stays, in 256ths (0 for an
  // opaque pixel, which replaces it).
  std::vector<std::uint32_t> block;

  bool empty() const { return run_count == 0; }
  Run run(std::uint32_t i) const {
    Run run;
    std::memcpy(&run, block.data() + 2 * i, sizeof run);
    return run;
  }
  const std::uint32_t* adds() const { return block.data() + 2 * run_count; }
  const std::uint8_t* keeps() const {
    return reinterpret_cast<const std::uint8_t*>(adds() + pixel_count);
  }
};

// pixels: width x height ARGB8888 (alpha in the top byte), row after row, pitch in pixels.
PieceImage make_piece_image(const std::uint32_t* pixels, int width, int height, int pitch);

// What lay under the pieces of a frame, run after run in the order they were painted, so that
// putting it back in the other order leaves what lay there before any of them.
struct SavedUnder {
  struct Run {
    std::size_t at;  // the first pixel's place in the picture
    std::size_t length;
  };
  std::vector<Run> runs;
  std::vector<std::uint32_t> pixels;
  void clear() {
    runs.clear();
    pixels.clear();
  }
};

// Blends image with its top left corner at (left, top) into pixels (32-bit, alpha, red, green and
// blue from the top byte down, or the same without alpha), only inside clip; keeps in saved,
// when given, the pixels it paints over.
void blend_piece(const PieceImage& image, std::uint32_t* pixels, int pitch, int left, int top,
                 const SDL_Rect& clip, SavedUnder* saved = nullptr);

// Puts back everything saved, the last run first.
void put_back(const SavedUnder& saved, std::uint32_t* pixels);

// Asks for the memory the next calls will touch to be brought near, so that fetching it overlaps
// the work before: the rows of pixels under an image placed at (left, top), and the image.
void prefetch_piece(const PieceImage& image, const std::uint32_t* pixels, int pitch, int left,
                    int top);
// The rows of an area of pixels.
void prefetch_area(const std::uint32_t* pixels, int pitch, const SDL_Rect& area);

// Copies the area of one picture of 32-bit pixels into another of the same layout.
void copy_area(const std::uint32_t* from, int from_pitch, std::uint32_t* to, int to_pitch,
               const SDL_Rect& area);

}  // namespace kenali::sdl
