// The fixed content every mode reads: six categories of twelve items each.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kenali::content {

struct Item {
  int number;                       // 1 to 12 within its category
  std::string_view key;             // unique across all items; also the name sound's asset name
  std::string_view question_sound;  // "tanya_" + key
  std::string_view meaning;         // for the reader only: the game shows no text
};

struct Category {
  std::string_view key;
  std::string_view meaning;
  std::string_view phrase;  // the Indonesian phrase in its objects' and screens' names
  std::string_view menu_screen;
  std::string_view explore_screen;
  std::string_view automatic_screen;
  std::string_view quiz_screen;
  std::array<Item, 12> items;  // in item-number order
};

inline constexpr int kItemsPerCategory = 12;
inline constexpr std::string_view kRightSound = "benar";
inline constexpr std::string_view kWrongSound = "salah";
// Said in the new language when the title screen's language button switches to it.
inline constexpr std::string_view kGreetingSound = "halo";

// All six categories, always in the same order.
std::span<const Category> categories();

// nullptr when no category has that key.
const Category* find_category(std::string_view key);

// The item of a category with that number; number must be 1 to 12.
const Item& item(const Category& category, int number);

// The item number of a question sound within a category, or 0 when it is not one of them.
int item_number_of_question(const Category& category, std::string_view question_sound);

// The item with that key in any category, with its category; nullptr when there is none.
struct ItemRef {
  const Category* category;
  const Item* item;
};
ItemRef find_item(std::string_view key);

}  // namespace kenali::content
