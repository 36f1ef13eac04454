// What the game may ask for: its sounds, pictures, addresses, and how many instances a screen
// may hold. Checked against the asset folder itself, not against the game's own tables alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/screen_table.h"
#include "platform/headless/timed_sound.h"

namespace kenali::stress {

class KnownGame {
 public:
  explicit KnownGame(std::filesystem::path assets);

  // A name, question or feedback sound of the catalogue whose recording is in the folder.
  bool known_sound(std::string_view asset);
  // A picture whose SVG is in the folder.
  bool known_picture(std::string_view name);
  static bool known_address(std::string_view address);

  // Confetti screens hold two overlapping bursts of three emitters at most; mode screens
  // hold their twelve pictures and a controller; a quiz also a repeat button and the stars of
  // one right answer (a second cannot come before the first one's praise has ended).
  static std::size_t most_instances(app::ScreenKind kind);

  const std::filesystem::path& assets() const { return assets_; }
  // The recordings' lengths, read once for all the games of a run.
  headless::SoundLengths recording_lengths();

 private:
  using Names = std::set<std::string, std::less<>>;
  bool exists(Names& good, Names& bad, std::string_view name, std::string_view folder,
              std::string_view extension) const;

  std::filesystem::path assets_;
  Names catalogue_sounds_;
  Names good_sounds_, bad_sounds_;
  Names good_pictures_, bad_pictures_;
  std::shared_ptr<std::map<std::string, std::optional<int>, std::less<>>> lengths_;
};

// Name of a screen kind, for reports.
std::string_view kind_name(app::ScreenKind kind);

}  // namespace kenali::stress
