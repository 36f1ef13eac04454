// Where every object stands, one table per kind of screen, on the 1280x800 canvas.
// The bottom 90 pixels stay clear everywhere: a banner may cover them.
#pragma once

#include <array>
#include <string_view>

namespace kenali::app {

struct Spot {
  double x;
  double y;
};

inline constexpr double kBannerBand = 90;

// Items of a category, by item number, on its explore, automatic and quiz screens alike.
inline constexpr double kItemSize = 200;
inline constexpr std::array<Spot, 12> kItemGrid{{
    {160, 125},
    {480, 125},
    {800, 125},
    {1120, 125},
    {160, 355},
    {480, 355},
    {800, 355},
    {1120, 355},
    {160, 585},
    {480, 585},
    {800, 585},
    {1120, 585},
}};

// Quiz screens: the round repeat-question button between the top two rows, in the clear strip
// between the middle columns of pictures (x 580 to 700). Narrower than the strip, with a few
// pixels to spare either side, so that no tap on a picture lands on it.
inline constexpr Spot kRepeatButtonSpot{640, 240};
inline constexpr double kRepeatButtonSize = 110;

// Title screen.
inline constexpr Spot kTitleFrameSpot{640, 190};
inline constexpr double kTitleFrameWidth = 900;
inline constexpr double kTitleFrameHeight = 300;
inline constexpr Spot kStartButtonSpot{640, 500};
inline constexpr double kStartButtonSize = 260;
inline constexpr double kPromoSize = 120;
inline constexpr std::array<Spot, 4> kPromoSpots{
    {{110, 560}, {250, 560}, {1030, 560}, {1170, 560}}};
// In the top right corner, clear of the title frame's right end (x 1090).
inline constexpr Spot kLanguageButtonSpot{1190, 90};
inline constexpr double kLanguageButtonSize = 130;
// The grown-ups' button, small, in the top left corner: clear of the title frame's left end
// (x 190), of the start button and of the store icons below.
inline constexpr Spot kParentsButtonSpot{90, 90};
inline constexpr double kParentsButtonSize = 100;

// Main menu: the six category buttons in catalogue order, three to a row.
inline constexpr double kCategoryButtonSize = 280;
inline constexpr std::array<Spot, 6> kCategorySpots{{
    {240, 195},
    {640, 195},
    {1040, 195},
    {240, 525},
    {640, 525},
    {1040, 525},
}};

// Category menu: explore, automatic presentation, quiz, left to right.
inline constexpr double kModeButtonSize = 300;
struct ModeSpot {
  std::string_view mode;
  Spot spot;
};
inline constexpr std::array<ModeSpot, 3> kModeSpots{{
    {"manual", {250, 380}},
    {"otomatis", {640, 380}},
    {"tebak", {1030, 380}},
}};

}  // namespace kenali::app
