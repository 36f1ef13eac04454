// The pictures each screen shows as it starts, learnt by building it once more in a world of its
// own with quiet services and no trace; the game's own world is not touched.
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

// The pictures of screen's first frames, in drawing order, each once.
std::vector<Picture> pictures_of_screen(std::string_view screen, const ScreenSetup& setup,
                                        Language language);

// The same, for any screen and language, each learnt once.
class ScreenPictures {
 public:
  explicit ScreenPictures(ScreenSetup setup) : setup_(std::move(setup)) {}
  const std::vector<Picture>& of(std::string_view screen, Language language);

 private:
  ScreenSetup setup_;
  std::map<std::pair<std::string, Language>, std::vector<Picture>, std::less<>> known_;
};

}  // namespace kenali::window
