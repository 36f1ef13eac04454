// Rasterizing pictures into surfaces, without a renderer, on as many threads as help.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kenali::sdl {

struct RasterRequest {
  std::string name;  // below the pictures folder, without ".svg"
  int width = 0;
  int height = 0;
};

// Rasters come in the screen's usual channel order, so they need no conversion on the way.
inline constexpr Uint32 kScreenOrder = SDL_PIXELFORMAT_ARGB8888;

struct Raster {
  RasterRequest request;
  SDL_Surface* surface = nullptr;  // kScreenOrder; owned by whoever takes it; null on failure
  std::string error;
  bool opaque = false;  // no transparent pixel at all
};

// Each picture covering its width x height: an SVG is rasterized to that size exactly when
// its shape allows, else a little larger on one side; a PNG is loaded as it is. Pictures, and
// the bands of each, are rasterized in parallel. Results come in the order of the requests.
// A picture's pixels do not depend on how it was made: here, or by PictureWork in any steps.
std::vector<Raster> rasterize_all(const std::filesystem::path& folder,
                                  std::vector<RasterRequest> requests);

// One picture made a few of its bands at a time, so that the work can be spread over the idle
// time between frames. Its bands are its own: their heights follow the picture, not the caller.
class PictureWork {
 public:
  virtual ~PictureWork() = default;
  // The size the picture comes out at (0 x 0 when it cannot be made).
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int rows_left() const = 0;
  // Makes the next bands that fit in rows more rows, or the next band if none fits.
  virtual void rasterize(int rows) = 0;
  // Once no row is left: the picture, or its error.
  virtual Raster take() = 0;
};

// The work of rasterizing a picture of the folder as rasterize_all() does, in bands. A picture
// that is not an SVG with a view box is made whole, as one row.
std::unique_ptr<PictureWork> start_picture(const std::filesystem::path& folder,
                                           RasterRequest request);

inline Raster rasterize(const std::filesystem::path& folder, RasterRequest request) {
  std::vector<RasterRequest> one;
  one.push_back(std::move(request));
  return std::move(rasterize_all(folder, std::move(one)).front());
}

}  // namespace kenali::sdl
