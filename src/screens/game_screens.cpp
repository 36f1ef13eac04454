// Screen construction: background, the screen's own objects, decorations, then Back carriers.
#include "screens/game_screens.h"

#include <memory>
#include <string>

#include "app/layout.h"
#include "app/navigation_button.h"
#include "app/screen_table.h"
#include "decor/banner.h"
#include "decor/emitters.h"
#include "decor/promo_button.h"
#include "modes/explore/explore_screen.h"
#include "modes/presentation/automatic_screen.h"
#include "modes/quiz/quiz_screen.h"
#include "parents/corner.h"
#include "parents/gate.h"
#include "parents/parents_button.h"
#include "parents/voice_screens.h"
#include "screens/language_button.h"

namespace kenali::screens {
namespace {

using namespace app;

// Turns a screen id into the objects of that screen. populate looks the id up in the screen table
// and picks a builder by the screen's kind; kinds without a case of their own go on to
// build_mode_screen, which chooses again among the three modes. Marking the Back carriers comes
// after the builders, since it searches the world for objects they have created. The grown-ups'
// state belongs to GameScreens and is lent by reference to the title, the gate and the corner, so
// a change made on one is seen by the others.
Picture ui(std::string_view name, double width, double height) {
  return {"ui/" + std::string(name), width, height};
}

void build_title(World& world, std::string_view store_base, GrownUps& grown_ups) {
  world.set_background(ui("bg_title", kCanvasWidth, kCanvasHeight));
  world.create(std::make_unique<NavigationButton>(
                   "title_frame", "", ui("title_frame", kTitleFrameWidth, kTitleFrameHeight), ""),
               kTitleFrameSpot.x, kTitleFrameSpot.y);
  world.create(std::make_unique<NavigationButton>(
                   "start_button", "", ui("start_button", kStartButtonSize, kStartButtonSize),
                   kMainMenu),
               kStartButtonSpot.x, kStartButtonSpot.y);
  decor::place_promo_buttons(world, store_base, grown_ups);
  world.create(std::make_unique<LanguageButton>(), kLanguageButtonSpot.x, kLanguageButtonSpot.y);
  world.create(std::make_unique<parents::ParentsButton>(grown_ups), kParentsButtonSpot.x,
               kParentsButtonSpot.y);
  decor::place_emitters(world, decor::EmitterScreen::title);
}

// A category's position in the catalogue decides its place on the menu: the first takes
// kCategorySpots[0], the next kCategorySpots[1]. The spots table must therefore have at least as
// many entries as there are categories.
void build_main_menu(World& world) {
  world.set_background(ui("bg_main", kCanvasWidth, kCanvasHeight));
  const auto categories = content::categories();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const content::Category& c = categories[i];
    world.create(std::make_unique<NavigationButton>(
                     "category_button", c.key,
                     ui("category_" + std::string(c.key), kCategoryButtonSize, kCategoryButtonSize),
                     c.menu_screen),
                 kCategorySpots[i].x, kCategorySpots[i].y);
  }
  decor::place_emitters(world, decor::EmitterScreen::main_menu);
}

// Any mode other than the two named here leads to the quiz, so a further mode needs a line of its
// own.
std::string_view mode_screen(const content::Category& c, std::string_view mode) {
  if (mode == "manual") return c.explore_screen;
  if (mode == "otomatis") return c.automatic_screen;
  return c.quiz_screen;
}

// Picture and target both come from the mode and the category together: "manual" in "laut" shows
// "ui/mode_manual_laut" and leads to that category's explore screen, "rm_hewan_laut_manual".
void build_category_menu(World& world, const content::Category& c) {
  world.set_background(ui("bg_" + std::string(c.key), kCanvasWidth, kCanvasHeight));
  for (const ModeSpot& mode : kModeSpots) {
    world.create(std::make_unique<NavigationButton>(
                     "mode_button", mode.mode,
                     ui("mode_" + std::string(mode.mode) + "_" + std::string(c.key), kModeButtonSize,
                        kModeButtonSize),
                     mode_screen(c, mode.mode)),
                 mode.spot.x, mode.spot.y);
  }
  decor::place_emitters(world, decor::EmitterScreen::category_menu);
}

void build_mode_screen(World& world, const ScreenInfo& screen) {
  // Read without a check, so each screen whose kind reaches this builder must have a category in
  // the table.
  const content::Category& c = *screen.category;
  world.set_background(ui("bg_" + std::string(c.key), kCanvasWidth, kCanvasHeight));
  switch (screen.kind) {
    case ScreenKind::explore:
      explore::build_explore_screen(world, c);
      break;
    case ScreenKind::automatic:
      presentation::build_automatic_screen(world, c);
      break;
    case ScreenKind::quiz:
      quiz::build_quiz_screen(world, c);
      break;
    // A kind that is none of the three gets the category's background and no objects from here.
    default:
      break;
  }
}

// Empty entries in the carrier list are skipped. A name that finds nothing, or finds an object
// that is not a ScreenObject, makes the cast give null and is passed over silently.
void mark_back_carriers(World& world, const ScreenInfo& screen) {
  for (std::string_view carrier : screen.back_carriers) {
    if (carrier.empty()) continue;
    if (auto* object = dynamic_cast<ScreenObject*>(world.find(carrier))) object->carry_back_rule();
  }
}

}  // namespace

// Uses the same lookup as populate, so the two agree on which ids exist.
bool GameScreens::has(std::string_view screen) const { return find_screen(screen) != nullptr; }

void GameScreens::populate(World& world, std::string_view id) const {
  const ScreenInfo* screen = find_screen(id);
  // An unknown id leaves the world as it was.
  if (!screen) return;
  switch (screen->kind) {
    case ScreenKind::title:
      build_title(world, store_base_, *grown_ups_);
      break;
    case ScreenKind::gate:
      parents::build_gate(world, *grown_ups_);
      break;
    case ScreenKind::parents_corner:
      parents::build_corner(world, *grown_ups_);
      break;
    case ScreenKind::family_voice:
      // One kind covers three sorts of screen. The category is tested first; without one, the id
      // kVoiceScreen gives the choice and any other id the general lines.
      if (screen->category) {
        parents::build_voice_category(world, *screen->category);
      } else if (screen->id == kVoiceScreen) {
        parents::build_voice_choice(world);
      } else {
        parents::build_voice_general(world);
      }
      break;
    case ScreenKind::main_menu:
      build_main_menu(world);
      break;
    case ScreenKind::category_menu:
      build_category_menu(world, *screen->category);
      break;
    default:
      build_mode_screen(world, *screen);
      break;
  }
  mark_back_carriers(world, *screen);
  // Tested by id rather than kind, so the other categories' automatic screens get no banner here.
  if (screen->id == "rm_musik_otomatis") decor::show_banner(world);
}

}  // namespace kenali::screens
