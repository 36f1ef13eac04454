// What to make ahead while a screen is shown: the pictures of the screens one tap or one Back
// away, the likeliest first, at the window's sizes, and the sounds those screens get ready;
// learnt one screen at a time, since learning one means building it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/picture_cache.h"
#include "runner/window/screen_pictures.h"

namespace kenali::window {

class AheadPlan {
 public:
  explicit AheadPlan(ScreenSetup setup) : pictures_(std::move(setup)) {}

  // The screen shown now; true when that starts the plan anew (another screen, language or
  // window size than before).
  bool follow(std::string_view screen, Language language, const sdl::Letterbox& letterbox);
  // Learns the pictures of one more screen next to this one, then of one more screen two taps
  // away; false when none is left to learn.
  bool learn_one();
  bool learnt() const { return to_learn_.empty() && (!farther_found_ || farther_to_learn_.empty()); }
  // The pictures learnt so far, the likeliest first, with repeats.
  const std::vector<sdl::PictureSize>& wanted() const { return wanted_; }
  // Those of the screens two taps away (not one): only their previews are worth the time.
  const std::vector<sdl::PictureSize>& farther() const { return farther_; }
  // Their sounds, in the same order, with repeats.
  const std::vector<std::string>& wanted_sounds() const { return wanted_sounds_; }

 private:
  ScreenPictures pictures_;
  std::string screen_;
  Language language_ = Language::indonesian;
  sdl::Letterbox letterbox_;
  bool started_ = false;
  std::vector<std::string_view> to_learn_;
  std::vector<std::string_view> next_;  // the screens one tap or Back away
  bool farther_found_ = false;
  std::vector<std::string_view> farther_to_learn_;
  std::vector<sdl::PictureSize> wanted_;
  std::vector<sdl::PictureSize> farther_;
  std::vector<std::string> wanted_sounds_;
};

}  // namespace kenali::window
