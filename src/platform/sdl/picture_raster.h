// Rasterizing pictures into surfaces, without a renderer, on as many threads as help.
#pragma once

#include <SDL.h>

#include <filesystem>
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
// bands of large ones, are rasterized in parallel. Results come in the order of the requests.
std::vector<Raster> rasterize_all(const std::filesystem::path& folder,
                                  std::vector<RasterRequest> requests);

inline Raster rasterize(const std::filesystem::path& folder, RasterRequest request) {
  std::vector<RasterRequest> one;
  one.push_back(std::move(request));
  return std::move(rasterize_all(folder, std::move(one)).front());
}

}  // namespace kenali::sdl
