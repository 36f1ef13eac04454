// A headless game for benchmarks: the real recordings' lengths, no trace unless given, taken
// to one screen of each kind and kept busy there as a child would.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "screens/game_screens.h"
#include "app/screen_table.h"
#include "core/world.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"

namespace kenali::bench {

// One screen of each kind, in the music category (whose presentation also shows the banner).
struct ScreenChoice {
  app::ScreenKind kind;
  std::string_view name;
  std::string_view screen;
};
inline constexpr std::array<ScreenChoice, 6> kScreens{{
    {app::ScreenKind::title, "title", "utama"},
    {app::ScreenKind::main_menu, "main menu", "rm_main"},
    {app::ScreenKind::category_menu, "category menu", "rm_musik"},
    {app::ScreenKind::explore, "explore", "rm_musik_manual"},
    {app::ScreenKind::automatic, "presentation", "rm_musik_otomatis"},
    {app::ScreenKind::quiz, "quiz", "rm_musik_tanya"},
}};

inline constexpr std::int64_t kEightHours = 8 * 60 * 60 * 30;  // frames

class BenchGame {
 public:
  BenchGame(const std::filesystem::path& assets, TraceSink* trace = nullptr);

  // Taps down the tree to the screen; false if it was not reached.
  bool enter(const ScreenChoice& choice);
  // One frame; every two seconds a tap that keeps the game on its screen (a name, an answer,
  // the title picture, or an empty spot).
  void run_frame();

  World& world() { return world_; }

 private:
  void tap(std::string_view name);

  headless::TimedSound sound_;
  headless::SeededRandom random_;
  headless::SeededRandom child_;
  headless::RecordedAddresses addresses_;
  headless::HeadlessBanner banner_;
  screens::GameScreens screens_;
  World world_;
};

}  // namespace kenali::bench
