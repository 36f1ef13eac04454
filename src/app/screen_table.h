// The 26 screens of the child's game and the grown-ups' screens beside them: their place in the
// tree, their Back rule and the objects that carry it.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "content/catalogue.h"

namespace kenali::app {

enum class ScreenKind {
  title,
  main_menu,
  category_menu,
  explore,
  automatic,
  quiz,
  gate,            // the grown-ups' gate, in front of the corner and the store links
  parents_corner,  // the grown-ups' settings
  family_voice,    // the family's recordings of the game's lines, behind the corner
};

struct ScreenInfo {
  std::string_view id;
  ScreenKind kind;
  const content::Category* category;  // null on the title screen and the main menu
  std::string_view back_to;           // empty: Back quits the game
  bool back_stops_sounds;
  std::array<std::string_view, 2> back_carriers;  // object names; the second may be empty
  bool grown_ups = false;  // behind the gate or the gate itself: no child's screen
};

std::span<const ScreenInfo> screen_table();

// nullptr for an unknown identifier.
const ScreenInfo* find_screen(std::string_view id);

// The screens one tap or one Back leads to from id, the likelier first: the child's screens a
// tap leads to, in the table's order, then the one Back leads to, then the grown-ups' screens a
// tap leads to. Empty for an unknown identifier.
std::vector<std::string_view> screens_next_to(std::string_view id);

inline constexpr std::string_view kFirstScreen = "utama";
inline constexpr std::string_view kMainMenu = "rm_main";
inline constexpr std::string_view kGate = "rm_gerbang";
inline constexpr std::string_view kParentsCorner = "rm_orangtua";
inline constexpr std::string_view kVoiceScreen = "rm_suara";
// Under it: one screen per category (rm_suara_ and the category key, in catalogue order) and
// one for the lines of no category.
inline constexpr std::array<std::string_view, 6> kVoiceCategoryScreens{
    "rm_suara_olahraga", "rm_suara_musik", "rm_suara_elektronik",
    "rm_suara_tubuh",    "rm_suara_laut",  "rm_suara_bunga"};
inline constexpr std::string_view kVoiceGeneralScreen = "rm_suara_umum";

// Whether a tap on `from` may lead to `to` (a step down the tree, or through the gate).
bool leads_to(const ScreenInfo& from, const ScreenInfo& to);

}  // namespace kenali::app
