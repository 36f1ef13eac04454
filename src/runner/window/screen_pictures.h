// The pictures each screen shows as it starts, and the sounds it gets ready or plays then, learnt
// by building it once more in a world of its own with quiet services and no trace; the game's own
// world is not touched.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/language.h"
#include "core/picture.h"

namespace kenali::window {

struct ScreenSetup {
  std::string store_base;
  bool parental_lock = false;
  std::uint64_t seed = 1;
};

struct ScreenNeeds {
  std::vector<Picture> pictures;  // of its first frames, in drawing order, each once
  // The sounds it gets ready as it starts, then those it starts in its first frames, each once.
  std::vector<std::string> sounds;
};

ScreenNeeds needs_of_screen(std::string_view screen, const ScreenSetup& setup, Language language);

inline std::vector<Picture> pictures_of_screen(std::string_view screen, const ScreenSetup& setup,
                                               Language language) {
  return needs_of_screen(screen, setup, language).pictures;
}

// The same, for any screen and language, each learnt once.
class ScreenPictures {
 public:
  explicit ScreenPictures(ScreenSetup setup) : setup_(std::move(setup)) {}
  const std::vector<Picture>& of(std::string_view screen, Language language) {
    return needs(screen, language).pictures;
  }
  const std::vector<std::string>& sounds_of(std::string_view screen, Language language) {
    return needs(screen, language).sounds;
  }

 private:
  const ScreenNeeds& needs(std::string_view screen, Language language);

  ScreenSetup setup_;
  std::map<std::pair<std::string, Language>, ScreenNeeds, std::less<>> known_;
};

}  // namespace kenali::window
