// The first screen's pictures, learnt from a world of its own, rasterized side by side.
#include "runner/window/first_screen_ahead.h"

#include "app/screen_table.h"
#include "platform/sdl/draw_list.h"
#include "runner/window/screen_pictures.h"

namespace kenali::window {

using namespace sdl;

std::future<std::vector<Raster>> rasterize_first_screen(const runner::Options& options,
                                                        const std::filesystem::path& assets,
                                                        std::uint64_t seed) {
  // The task starts at once on a thread of its own, and anything it throws comes out of the
  // future's get(). A future from std::async also waits for its task when destroyed.
  return std::async(
      std::launch::async,
      [setup = ScreenSetup{options.store_base, options.parental_lock.value_or(false), seed},
       letterbox = Letterbox(options.display_width, options.display_height),
       folder = assets / "pictures", language = options.language.value_or(Language::indonesian)] {
        std::vector<RasterRequest> requests;
        for (const Picture& picture : pictures_of_screen(app::kFirstScreen, setup, language)) {
          const TextureSize size = texture_size(picture, letterbox);
          // A picture that comes out under one pixel wide or high is not asked for.
          if (size.width >= 1 && size.height >= 1) {
            requests.push_back({picture.name, size.width, size.height});
          }
        }
        return rasterize_all(folder, std::move(requests));
      });
}

void free_rasters(std::vector<Raster>& rasters) {
  for (Raster& raster : rasters) {
    SDL_FreeSurface(raster.surface);
  }
  // Emptied so that no freed surface can be reached through the vector, and a second call frees
  // nothing twice.
  rasters.clear();
}

}  // namespace kenali::window
