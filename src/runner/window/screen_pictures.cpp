// A screen's first frame and the one after it: some objects show their picture only once they
// have run a frame, and some speak only then.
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

// Silent, as the quiet services are, but it keeps the names of the sounds asked for.
class SoundList final : public SoundService {
 public:
  bool start(std::string_view asset) override {
    add(asset);
    return silent_.start(asset);
  }
  bool is_playing(std::string_view asset) override { return silent_.is_playing(asset); }
  void stop_all() override { silent_.stop_all(); }
  void advance_to(Frame frame) override { silent_.advance_to(frame); }
  std::vector<std::string> take_finished() override { return silent_.take_finished(); }
  void prepare(const std::vector<std::string_view>& assets) override {
    for (std::string_view asset : assets) add(asset);
  }
  void set_language(Language language) override { silent_.set_language(language); }

  std::vector<std::string> sounds;

 private:
  void add(std::string_view asset) {
    if (!asset.empty() && seen_.emplace(asset).second) sounds.emplace_back(asset);
  }
  headless::TimedSound silent_{[](std::string_view) { return std::optional<int>(); }};
  std::set<std::string, std::less<>> seen_;
};

}  // namespace

ScreenNeeds needs_of_screen(std::string_view screen, const ScreenSetup& setup,
                            Language language) {
  SoundList sound;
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
  return {std::move(list.pictures), std::move(sound.sounds)};
}

const ScreenNeeds& ScreenPictures::needs(std::string_view screen, Language language) {
  const auto key = std::make_pair(std::string(screen), language);
  auto found = known_.find(key);
  if (found == known_.end()) {
    found = known_.emplace(key, needs_of_screen(screen, setup_, language)).first;
  }
  return found->second;
}

}  // namespace kenali::window
