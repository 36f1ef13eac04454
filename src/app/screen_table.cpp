// The screen tree, built once from the catalogue's screen identifiers.
#include "app/screen_table.h"

#include <vector>

namespace kenali::app {
namespace {

// Per category, in catalogue order: the objects carrying Back on its mode screens.
struct BackCarriers {
  // Each name is an object kind and an item key joined by a colon; the key is an item of that
  // row's category.
  std::string_view explore;
  std::string_view automatic;
  std::string_view quiz;
};
// Row i is paired with category i by position alone, so reordering the catalogue means reordering
// these rows too. Row 1 serves musik: biola on the explore and automatic screens, xylophone on the
// quiz.
constexpr std::array<BackCarriers, 6> kModeCarriers{{
    {"explore_item:bolatenis", "pulse_item:bolabasket", "answer_button:bolasepak"},
    {"explore_item:biola", "pulse_item:biola", "answer_button:xylophone"},
    {"explore_item:battery", "pulse_item:kipasangin", "answer_button:telephone"},
    {"explore_item:mata", "pulse_item:gigi", "answer_button:mata"},
    {"explore_item:kurakura", "pulse_item:singalaut", "answer_button:bintanglaut"},
    {"explore_item:anggrek", "pulse_item:anggrek", "answer_button:kaktus"},
}};

std::vector<ScreenInfo> build_table() {
  std::vector<ScreenInfo> table;
  table.push_back({kFirstScreen, ScreenKind::title, nullptr, "", false,
                   {"start_button", "title_frame"}});
  table.push_back({kMainMenu, ScreenKind::main_menu, nullptr, kFirstScreen, false,
                   {"category_button:elektronik", ""}});
  const auto categories = content::categories();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const content::Category& c = categories[i];
    // The stored pointer refers to the catalogue's static array, not to the local span, so it
    // outlives this function.
    table.push_back({c.menu_screen, ScreenKind::category_menu, &c, kMainMenu, false,
                     {"mode_button:manual", ""}});
  }
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const content::Category& c = categories[i];
    const BackCarriers& carriers = kModeCarriers[i];
    table.push_back({c.explore_screen, ScreenKind::explore, &c, c.menu_screen, false,
                     {carriers.explore, ""}});
    // Back silences sounds when leaving the automatic and quiz screens, while the explore screen
    // above lets a started sound play on.
    table.push_back({c.automatic_screen, ScreenKind::automatic, &c, c.menu_screen, true,
                     {carriers.automatic, ""}});
    table.push_back({c.quiz_screen, ScreenKind::quiz, &c, c.menu_screen, true,
                     {carriers.quiz, ""}});
  }
  // The grown-ups' screens: Back on the gate closes it, Back on the corner leads to the title.
  table.push_back({kGate, ScreenKind::gate, nullptr, kFirstScreen, false, {"gate_answer:0", ""},
                   true});
  table.push_back({kParentsCorner, ScreenKind::parents_corner, nullptr, kFirstScreen, false,
                   {"home_button", ""}, true});
  // The family's voice: Back leads one level up, each screen's arrow too.
  table.push_back({kVoiceScreen, ScreenKind::family_voice, nullptr, kParentsCorner, false,
                   {"voice_up", ""}, true});
  for (std::size_t i = 0; i < categories.size(); ++i) {
    table.push_back({kVoiceCategoryScreens[i], ScreenKind::family_voice, &categories[i],
                     kVoiceScreen, true, {"voice_up", ""}, true});
  }
  // The category is null here as on rm_suara, so code handling family_voice screens must test it
  // before use.
  table.push_back({kVoiceGeneralScreen, ScreenKind::family_voice, nullptr, kVoiceScreen, true,
                   {"voice_up", ""}, true});
  return table;
}

}  // namespace

std::span<const ScreenInfo> screen_table() {
  // Built on the first call and never changed, so spans and row pointers handed out stay valid
  // until the program exits.
  static const std::vector<ScreenInfo> table = build_table();
  return table;
}

const ScreenInfo* find_screen(std::string_view id) {
  for (const ScreenInfo& screen : screen_table()) {
    if (screen.id == id) return &screen;
  }
  return nullptr;
}

bool leads_to(const ScreenInfo& from, const ScreenInfo& to) {
  // Matches parent and child in either direction: rm_main to rm_musik passes by the first test,
  // rm_musik to rm_main by the second. The title's empty back_to equals no identifier, so it adds
  // no match.
  if (to.back_to == from.id || from.back_to == to.id) return true;
  // Through the gate to the corner; the corner's home button and the gate, once passed or
  // closed, lead to the title.
  if (from.kind == ScreenKind::gate) return to.kind == ScreenKind::parents_corner;
  return from.kind == ScreenKind::parents_corner && to.id == kFirstScreen;
}

std::vector<std::string_view> screens_next_to(std::string_view id) {
  std::vector<std::string_view> next;
  const ScreenInfo* screen = find_screen(id);
  if (!screen) return next;
  const auto by_tap = [&](bool grown_ups) {
    for (const ScreenInfo& other : screen_table()) {
      // The Back target is left out because leads_to accepts it as well; it would otherwise be
      // listed twice.
      if (other.grown_ups == grown_ups && other.id != screen->id &&
          other.id != screen->back_to && leads_to(*screen, other)) {
        next.push_back(other.id);
      }
    }
  };
  // From rm_musik this pass adds the manual, otomatis and tanya screens, then rm_main follows as
  // the Back target, and the last pass adds nothing.
  by_tap(false);
  if (!screen->back_to.empty()) next.push_back(screen->back_to);
  by_tap(true);
  return next;
}

}  // namespace kenali::app
