// SDL blends a pixel of opacity a (1 to 254) channel by channel as
// (source * a >> 8) + (under * (255 - a) >> 8), the alpha channel's source taken at 255; an
// opaque pixel replaces the one under it and a clear one leaves it. The first half is worked out
// once per sprite; the second is four 16-bit lanes of one 64-bit multiply.
#include "platform/sdl/piece_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kenali::sdl {
namespace {

// Computes what a source pixel contributes to the blend, rounding down. With a of 128, a channel
// of 200 becomes 200 * 128 >> 8 = 100 and the alpha byte 128 * 255 >> 8 = 127.
std::uint32_t added(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  // The formula would turn an alpha of 255 into 254, so an opaque pixel goes through whole; its
  // keep of 0 then lets it replace what is under it.
  if (a == 255) return pixel;
  const auto part = [&](int shift) { return ((pixel >> shift & 0xFF) * a >> 8) << shift; };
  return (a * 255 >> 8) << 24 | part(16) | part(8) | part(0);
}

// add and keep must come from the same source pixel: their halves then sum to at most 255 per
// channel, so one plain addition carries nothing into the next channel.
std::uint32_t blended(std::uint32_t under, std::uint32_t add, std::uint32_t keep) {
  // Blue and red stay at bits 0 and 16, green and alpha move to bits 32 and 48. Each lane has room
  // for its product, at most 255 * 254 = 64770.
  std::uint64_t lanes =
      (under & 0x00FF00FFu) | static_cast<std::uint64_t>(under & 0xFF00FF00u) << 24;
  // The mask drops the low product bits that the shift brings down from the lane above.
  lanes = (lanes * keep >> 8) & 0x00FF00FF00FF00FFull;
  return add + (static_cast<std::uint32_t>(lanes) |
                (static_cast<std::uint32_t>(lanes >> 24) & 0xFF00FF00u));
}

// A run of n pixels; four at a time where the processor can, the rest one by one.
void blend_run(std::uint32_t* out, const std::uint32_t* add, const std::uint8_t* keep, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    std::uint32_t keeps;
    std::memcpy(&keeps, keep + i, 4);
    // Each pixel's keep in all four of its lanes.
    const __m128i k = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(keeps)), zero);
    const __m128i kk = _mm_unpacklo_epi16(k, k);
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    // Products can exceed 32767, so the shift has to be the logical one, not the signed.
    const __m128i low = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi32(kk, kk)), 8);
    const __m128i high = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi32(kk, kk)), 8);
    // Each lane is at most 253 after the shift, so packing to bytes saturates nothing.
    const __m128i sum = _mm_add_epi8(_mm_packus_epi16(low, high),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
  }
#endif
  for (; i < n; ++i) out[i] = blended(out[i], add[i], keep[i]);
}

}  // namespace

// Scans row by row, left to right, collecting runs, adds and keeps in the same order;
// blend_piece() relies on it to find a run's pixels by summing lengths. Coordinates must fit 16
// bits.
PieceImage make_piece_image(const std::uint32_t* pixels, int width, int height, int pitch) {
  PieceImage image;
  image.width = width;
  image.height = height;
  std::vector<PieceImage::Run> runs;
  std::vector<std::uint32_t> adds;
  std::vector<std::uint8_t> keeps;
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width;) {
      if ((row[x] >> 24) == 0) {
        ++x;
        continue;
      }
      PieceImage::Run run{static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), 0};
      for (; x < width && (row[x] >> 24) != 0; ++x) {
        adds.push_back(added(row[x]));
        keeps.push_back(static_cast<std::uint8_t>(255 - (row[x] >> 24)));
        ++run.length;
      }
      left = std::min(left, static_cast<int>(run.x));
      // x already stands one past the run's last pixel, so right is exclusive, as bottom is.
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y + 1;
      runs.push_back(run);
    }
  }
  if (runs.empty()) return image;
  image.box = {left, top, right - left, bottom - top};
  image.run_count = static_cast<std::uint32_t>(runs.size());
  image.pixel_count = static_cast<std::uint32_t>(adds.size());
  static_assert(sizeof(PieceImage::Run) == 2 * sizeof(std::uint32_t));
  // Two words per run, one per pixel, and the keeps rounded up to whole words: 2 runs with 5
  // pixels take 4 + 5 + 2 = 11.
  image.block.resize(2 * runs.size() + adds.size() + (keeps.size() + 3) / 4);
  std::memcpy(image.block.data(), runs.data(), runs.size() * sizeof(PieceImage::Run));
  std::memcpy(image.block.data() + 2 * runs.size(), adds.data(), adds.size() * 4);
  std::memcpy(image.block.data() + 2 * runs.size() + adds.size(), keeps.data(), keeps.size());
  return image;
}

// clip must lie within the pixels, as nothing else bounds the writes. Saved runs are appended, so
// clearing saved between frames is the caller's part.
void blend_piece(const PieceImage& image, std::uint32_t* pixels, int pitch, int left, int top,
                 const SDL_Rect& clip, SavedUnder* saved) {
  const int clip_right = clip.x + clip.w;
  const int clip_bottom = clip.y + clip.h;
  if (image.empty() || left + image.box.x >= clip_right ||
      left + image.box.x + image.box.w <= clip.x || top + image.box.y >= clip_bottom ||
      top + image.box.y + image.box.h <= clip.y) {
    return;
  }
  const std::uint32_t* adds = image.adds();
  const std::uint8_t* keeps = image.keeps();
  std::size_t first = 0;  // the run's first pixel in adds and keeps
  for (std::uint32_t r = 0; r < image.run_count; ++r) {
    const PieceImage::Run run = image.run(r);
    const std::size_t run_first = first;
    // Advanced before any run is skipped, or later runs would read the wrong adds and keeps.
    first += static_cast<std::size_t>(run.length);
    const int y = top + run.y;
    if (y < clip.y || y >= clip_bottom) continue;
    const int from = std::max(left + run.x, clip.x);
    const int to = std::min(left + run.x + run.length, clip_right);
    if (from >= to) continue;
    // With left 10, run.x 3, length 8 and clip.x 15, from is 15 and the run's first 2 pixels are
    // skipped.
    const std::size_t skip = run_first + static_cast<std::size_t>(from - left - run.x);
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                           static_cast<std::size_t>(from);
    const auto length = static_cast<std::size_t>(to - from);
    if (saved) {
      // Saved before blending, while the old pixels are still there.
      saved->runs.push_back({at, length});
      saved->pixels.insert(saved->pixels.end(), pixels + at, pixels + at + length);
    }
    blend_run(pixels + at, adds + skip, keeps + skip, to - from);
  }
}

// Needs the same buffer and pitch as the blending, since each run's place is a plain index.
void put_back(const SavedUnder& saved, std::uint32_t* pixels) {
  std::size_t end = saved.pixels.size();
  for (std::size_t i = saved.runs.size(); i-- > 0;) {
    const SavedUnder::Run& run = saved.runs[i];
    // Run starts are not stored; they follow from the lengths. Runs of 3 and 5 begin at 5 less
    // than 8, then at 0.
    end -= run.length;
    std::memcpy(pixels + run.at, saved.pixels.data() + end, run.length * sizeof(std::uint32_t));
  }
}

void prefetch_piece(const PieceImage& image, const std::uint32_t* pixels, int pitch, int left,
                    int top) {
  const std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(top) * pitch + left;
  for (int y = image.box.y; y < image.box.y + image.box.h; ++y) {
    // Only the cache line with the row's first box pixel is requested, for writing; clipping plays
    // no part.
    __builtin_prefetch(first + static_cast<std::ptrdiff_t>(y) * pitch + image.box.x, 1);
  }
  // A cache line holds 16 words.
  for (std::size_t i = 0; i < image.block.size(); i += 16) __builtin_prefetch(&image.block[i]);
}

void prefetch_area(const std::uint32_t* pixels, int pitch, const SDL_Rect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    __builtin_prefetch(pixels + static_cast<std::ptrdiff_t>(y) * pitch + area.x, 1);
  }
}

void copy_area(const std::uint32_t* from, int from_pitch, std::uint32_t* to, int to_pitch,
               const SDL_Rect& area) {
  // A negative width would become a huge byte count.
  if (area.w <= 0 || area.h <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(area.w) * sizeof(std::uint32_t);
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::memcpy(to + static_cast<std::ptrdiff_t>(y) * to_pitch + area.x,
                from + static_cast<std::ptrdiff_t>(y) * from_pitch + area.x, bytes);
  }
}

}  // namespace kenali::sdl
