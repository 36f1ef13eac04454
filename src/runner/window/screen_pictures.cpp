// A screen's first frame and the one after it: some objects show their picture only once they
// have run a frame.
#include "runner/window/screen_pictures.h"

#include <optional>
#include <set>
#include <tuple>

#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"
#include "screens/game_screens.h"

namespace kenali::window {
namespace {

constexpr int kFramesLookedAt = 2;

class PictureList final : public Renderer {
 public:
  // Pictures not visible yet (at opacity or scale 0) are wanted too: they are about to show.
  void draw(const Picture& picture, double, double, double, double, double) override {
    if (picture.name.empty()) return;
    if (seen_.emplace(picture.name, picture.width, picture.height).second) {
      pictures.push_back(picture);
    }
  }
  std::vector<Picture> pictures;

 private:
  std::set<std::tuple<std::string, double, double>> seen_;
};

}  // namespace

std::vector<Picture> pictures_of_screen(std::string_view screen, const ScreenSetup& setup,
                                        Language language) {
  headless::TimedSound sound([](std::string_view) { return std::optional<int>(); });
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(kCanvasHeight);
  headless::SeededRandom random(setup.seed);
  screens::GameScreens screens(setup.store_base, setup.parental_lock);
  World world(screens, {sound, addresses, banner, random, nullptr});
  world.set_language(language);
  world.start(screen);
  PictureList list;
  world.draw(list);
  for (int i = 1; i < kFramesLookedAt && !world.quitting() && world.screen() == screen; ++i) {
    world.step();
    world.draw(list);
  }
  return std::move(list.pictures);
}

const std::vector<Picture>& ScreenPictures::of(std::string_view screen, Language language) {
  const auto key = std::make_pair(std::string(screen), language);
  auto found = known_.find(key);
  if (found == known_.end()) {
    found = known_.emplace(key, pictures_of_screen(screen, setup_, language)).first;
  }
  return found->second;
}

}  // namespace kenali::window
