// The 26 screens: their place in the tree, their Back rule and the objects that carry it.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "content/catalogue.h"

namespace kenali::app {

enum class ScreenKind { title, main_menu, category_menu, explore, automatic, quiz };

struct ScreenInfo {
  std::string_view id;
  ScreenKind kind;
  const content::Category* category;  // null on the title screen and the main menu
  std::string_view back_to;           // empty: Back quits the game
  bool back_stops_sounds;
  std::array<std::string_view, 2> back_carriers;  // object names; the second may be empty
};

std::span<const ScreenInfo> screen_table();

// nullptr for an unknown identifier.
const ScreenInfo* find_screen(std::string_view id);

inline constexpr std::string_view kFirstScreen = "utama";
inline constexpr std::string_view kMainMenu = "rm_main";

}  // namespace kenali::app
