// A whole game on the headless services, with fixed sound lengths, driven frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screens/game_screens.h"
#include "app/screen_table.h"
#include "content/catalogue.h"
#include "core/world.h"
#include "decor/promo_button.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"
#include "trace_recorder.h"

namespace kenali::testing {

// Names last 20 frames, questions 40, benar 25, salah 30: short enough to test overlaps.
inline std::optional<int> fixed_length(std::string_view asset) {
  if (asset == "benar") return 25;
  if (asset == "salah") return 30;
  if (asset.substr(0, 6) == "tanya_") return 40;
  return 20;
}

// Every question sound of a category (as the sounds a Game fails to play, say).
inline std::set<std::string, std::less<>> questions_of(std::string_view category) {
  std::set<std::string, std::less<>> names;
  for (const content::Item& item : content::find_category(category)->items) {
    names.emplace(item.question_sound);
  }
  return names;
}

// The choices a game asked to keep for the next run, in order.
struct RecordedChoices final : LanguageMemory, LockMemory {
  void remember(Language language) override { languages.push_back(language); }
  void remember_lock(bool on) override { locks.push_back(on); }
  std::vector<Language> languages;
  std::vector<bool> locks;
};

class Game {
 public:
  explicit Game(std::set<std::string, std::less<>> failing = {}, std::uint64_t seed = 7,
                double display_height = 800, ScreenArea area = {},
                headless::SoundLengths lengths = fixed_length, bool parental_lock = false)
      : sound(std::move(lengths), std::move(failing)),
        random(seed),
        banner(display_height),
        screens(std::string(decor::kDefaultStoreBase), parental_lock),
        world(screens, {sound, addresses, banner, random, &trace, &memory, &memory}, area) {
    world.start(app::kFirstScreen);
  }

  void run(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step();
  }
  // A press at the object's centre in the next frame and the finger lifted again, then that
  // frame.
  void tap(std::string_view name) {
    press(name);
    world.release();
    world.step();
  }
  // The finger comes down on the object in the next frame and stays (the frame is not run).
  void press(std::string_view name) {
    const Instance* object = world.find(name);
    ASSERT_NE(object, nullptr) << name << " is not on " << world.screen();
    world.press(object->x, object->y);
  }
  void back() {
    world.press_back();
    world.step();
  }
  // Taps down the tree to a screen: "rm_main", a category menu, or a mode screen.
  void open(std::string_view category, std::string_view mode = "") {
    tap("start_button");
    tap("category_button:" + std::string(category));
    if (!mode.empty()) tap("mode_button:" + std::string(mode));
  }

  headless::TimedSound sound;
  headless::SeededRandom random;
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner;
  TraceRecorder trace;
  RecordedChoices memory;
  screens::GameScreens screens;
  World world;
};

}  // namespace kenali::testing
