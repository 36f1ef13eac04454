// The benchmark game and its child.
#include "bench_game.h"

#include <string>
#include <vector>

#include "content/catalogue.h"
#include "decor/promo_button.h"

namespace kenali::bench {

// Plays the game without a window: enter() taps its way from the first screen to the chosen one,
// and run_frame() then advances it a frame per call. Both go through tap(), which presses and
// steps the world. The seeds are fixed, and child_ draws apart from random_, so choosing taps uses
// up none of the game's numbers.
BenchGame::BenchGame(const std::filesystem::path& assets, TraceSink* trace)
    : sound_(headless::recordings_in((assets / "sounds").string())),
      random_(1),
      child_(2),
      banner_(800),
      screens_(std::string(decor::kDefaultStoreBase)),
      world_(screens_, {sound_, addresses_, banner_, random_, trace}) {
  world_.start(app::kFirstScreen);
}

void BenchGame::tap(std::string_view name) {
  if (const Instance* target = world_.find(name)) {
    world_.press(target->x, target->y);
  } else {
    world_.press(640, 790);  // the bottom band, where nothing is tappable
  }
  // The step belongs to the tap, so callers must not step again for the same frame.
  world_.step();
}

bool BenchGame::enter(const ScreenChoice& choice) {
  const int depth = static_cast<int>(choice.kind);
  std::vector<std::string> path;
  // Relies on ScreenKind's order, title first and the three modes last: quiz passes both depth
  // tests and taps start_button, category_button:musik, mode_button:tebak.
  if (depth >= static_cast<int>(app::ScreenKind::main_menu)) path.emplace_back("start_button");
  if (depth >= static_cast<int>(app::ScreenKind::category_menu)) {
    path.emplace_back("category_button:musik");
  }
  if (choice.kind == app::ScreenKind::explore) path.emplace_back("mode_button:manual");
  if (choice.kind == app::ScreenKind::automatic) path.emplace_back("mode_button:otomatis");
  if (choice.kind == app::ScreenKind::quiz) path.emplace_back("mode_button:tebak");
  for (const std::string& step : path) tap(step);
  return world_.screen() == choice.screen;
}

void BenchGame::run_frame() {
  // Frame 120 taps and 121 only steps; either way the world advances once.
  if (world_.frame() % 60 == 0) {
    const auto& items = content::find_category("musik")->items;
    const std::string key(items[child_.pick(items.size())].key);
    switch (app::find_screen(world_.screen())->kind) {
      case app::ScreenKind::title:
        return tap("title_frame");
      case app::ScreenKind::explore:
        return tap("explore_item:" + key);
      case app::ScreenKind::quiz:
        return tap("answer_button:" + key);
      default:
        return tap("");
    }
  }
  world_.step();
}

}  // namespace kenali::bench
