// Rasterizes the first screen's pictures while the window is still opening, which takes about
// as long: the first frame then shows sooner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <vector>

#include "platform/sdl/picture_raster.h"
#include "runner/options.h"

namespace kenali::window {

// The pictures the first screen shows at the window's requested size, made on other threads.
std::future<std::vector<sdl::Raster>> rasterize_first_screen(const runner::Options& options,
                                                        const std::filesystem::path& assets,
                                                        std::uint64_t seed);

// Frees them unused.
void free_rasters(std::vector<sdl::Raster>& rasters);

}  // namespace kenali::window
