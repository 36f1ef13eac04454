// The first screen is built once more in a world of its own, with quiet services and no trace,
// only to learn what it shows; the game's own world is not touched.
#include "runner/window/first_screen_ahead.h"

#include <set>
#include <tuple>

#include "app/screen_table.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"
#include "platform/sdl/draw_list.h"
#include "screens/game_screens.h"

namespace kenali::window {

using namespace sdl;
namespace {

std::vector<RasterRequest> first_screen_pictures(const std::string& store_base, int width,
                                                 int height, std::uint64_t seed,
                                                 Language language) {
  headless::TimedSound sound([](std::string_view) { return std::optional<int>(); });
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(height);
  headless::SeededRandom random(seed);
  screens::GameScreens screens(store_base);
  World world(screens, {sound, addresses, banner, random, nullptr});
  world.set_language(language);
  world.start(app::kFirstScreen);
  DrawList frame(Letterbox(width, height));
  world.draw(frame);
  std::vector<RasterRequest> requests;
  std::set<std::tuple<std::string, int, int>> seen;
  for (const DrawCommand& command : frame.commands()) {
    if (seen.emplace(command.picture, command.texture_width, command.texture_height).second) {
      requests.push_back({command.picture, command.texture_width, command.texture_height});
    }
  }
  return requests;
}

}  // namespace

std::future<std::vector<Raster>> rasterize_first_screen(const runner::Options& options,
                                                        const std::filesystem::path& assets,
                                                        std::uint64_t seed) {
  return std::async(std::launch::async,
                    [store_base = options.store_base, width = options.display_width,
                     height = options.display_height, seed, folder = assets / "pictures",
                     language = options.language.value_or(Language::indonesian)] {
                      return rasterize_all(
                          folder, first_screen_pictures(store_base, width, height, seed, language));
                    });
}

void free_rasters(std::vector<Raster>& rasters) {
  for (Raster& raster : rasters) {
    SDL_FreeSurface(raster.surface);
  }
  rasters.clear();
}

}  // namespace kenali::window
