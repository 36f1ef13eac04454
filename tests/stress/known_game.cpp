// Lookups are cached: the stress run asks about the same few names millions of times.
#include "known_game.h"

#include <array>

#include "content/catalogue.h"

namespace kenali::stress {

// Decides whether a sound, picture or address is one the game may use, and gives the instance
// limit of each screen kind. The constructor gathers the sound names from the catalogue once; a
// sound must be among them and have its file, while a picture needs just the file. Both outcomes
// of a file lookup are remembered, in a good or a bad set, so a file added or deleted during the
// run goes unnoticed. Recording lengths sit in one map shared by the functions that
// recording_lengths() hands out.
KnownGame::KnownGame(std::filesystem::path assets) : assets_(std::move(assets)) {
  for (const content::Category& category : content::categories()) {
    for (const content::Item& item : category.items) {
      catalogue_sounds_.emplace(item.key);
      catalogue_sounds_.emplace(item.question_sound);
    }
  }
  catalogue_sounds_.emplace(content::kRightSound);
  catalogue_sounds_.emplace(content::kWrongSound);
  catalogue_sounds_.emplace(content::kGreetingSound);
}

bool KnownGame::exists(Names& good, Names& bad, std::string_view name, std::string_view folder,
                       std::string_view extension) const {
  // The name alone is the key, without folder or extension, so a pair of sets must serve a single
  // folder and extension.
  if (good.contains(name)) return true;
  if (bad.contains(name)) return false;
  std::error_code error;
  // With the error code, a failed lookup yields false instead of throwing, and the name is then
  // remembered as bad.
  const bool found = std::filesystem::is_regular_file(
      assets_ / folder / (std::string(name) + std::string(extension)), error);
  (found ? good : bad).emplace(name);
  return found;
}

bool KnownGame::known_sound(std::string_view asset) {
  return catalogue_sounds_.contains(asset) &&
         exists(good_sounds_, bad_sounds_, asset, "sounds", headless::kRecordingExtension);
}

// No catalogue list backs the pictures, so ".." is refused here: "../pictures/ui/bg_title" would
// otherwise lead back to a real SVG.
bool KnownGame::known_picture(std::string_view name) {
  return !name.empty() && name.find("..") == std::string_view::npos &&
         exists(good_pictures_, bad_pictures_, name, "pictures", ".svg");
}

headless::SoundLengths KnownGame::recording_lengths() {
  if (!lengths_) lengths_ = std::make_shared<decltype(lengths_)::element_type>();
  // The function holds its own share of the map, so the lengths stay valid even if this object
  // goes first.
  return [lengths = lengths_,
          read = headless::recordings_in((assets_ / "sounds").string())](std::string_view asset) {
    auto known = lengths->find(asset);
    // An empty optional is stored as well, so an asset without a length is also read just once.
    if (known == lengths->end()) known = lengths->emplace(std::string(asset), read(asset)).first;
    return known->second;
  };
}

bool KnownGame::known_address(std::string_view address) {
  static constexpr std::array<std::string_view, 4> kAddresses{
      "https://play.google.com/store/apps/details?id=com.quenvari.pebblerun",
      "https://play.google.com/store/apps/details?id=com.quenvari.kitebridge",
      "https://play.google.com/store/apps/details?id=com.quenvari.mossgarden",
      "https://play.google.com/store/apps/details?id=com.quenvari.harbourtide",
  };
  for (std::string_view known : kAddresses) {
    if (address == known) return true;
  }
  return false;
}

std::size_t KnownGame::most_instances(app::ScreenKind kind) {
  switch (kind) {
    case app::ScreenKind::title:
    case app::ScreenKind::main_menu:
    case app::ScreenKind::category_menu:
      // 606 + 16 = 622 instances.
      return 2 * 3 * 101 + 16;
    case app::ScreenKind::explore:
    case app::ScreenKind::automatic:
      return 16;
    case app::ScreenKind::quiz:
      return 16 + 8;  // and the repeat button, and one right answer's ring of eight stars
    case app::ScreenKind::gate:
      return 32;  // the task, ten keys with their numerals, and the answer typed
    case app::ScreenKind::parents_corner:
      return 8;
    case app::ScreenKind::family_voice:
      return 48;  // a category's twelve pictures and the two lines of the one chosen
  }
  // Reached only by a value outside the enumerators; a limit of 0 leaves room for no instance.
  return 0;
}

std::string_view kind_name(app::ScreenKind kind) {
  switch (kind) {
    case app::ScreenKind::title:
      return "title";
    case app::ScreenKind::main_menu:
      return "main menu";
    case app::ScreenKind::category_menu:
      return "category menu";
    case app::ScreenKind::explore:
      return "explore";
    case app::ScreenKind::automatic:
      return "presentation";
    case app::ScreenKind::quiz:
      return "quiz";
    case app::ScreenKind::gate:
      return "gate";
    case app::ScreenKind::parents_corner:
      return "parents' corner";
    case app::ScreenKind::family_voice:
      return "family's voice";
  }
  return "?";
}

}  // namespace kenali::stress
