// The browser's downloads: the game's files in packs, so that the title plays as soon as its
// own have come and each category's follow in the background. Which pack a file travels in
// is decided here, for the build that makes the packs and for the tests that check that every
// screen finds its files in the packs its category waits for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace kenali::runner {

struct Pack {
  std::string name;      // "title", "menus", "feedback.id", "musik", "musik.en"
  std::string category;  // the category it belongs to; empty for one every category needs
  std::string language;  // the language of its recordings; empty for pictures
  bool operator==(const Pack&) const = default;
};

// The pack of a file, by its path below the assets folder ("pictures/items/biola.svg",
// "sounds/en/tanya_biola.ogg"). What is not known to belong elsewhere goes with the title.
Pack pack_of(std::string_view path);

// The pack every other waits for: what the title screen and the main menu show and say.
inline constexpr std::string_view kTitlePack = "title";

// Whether a category's screens, in that language, wait for this pack (the title's is in before
// the game starts).
bool category_needs(const Pack& pack, std::string_view category, Language language);

}  // namespace kenali::runner
