// The screens next to one come from the screen table: those a tap leads down to, then its parent;
// the screens next to those are two taps away.
#include "runner/window/ahead_plan.h"

#include <algorithm>

#include "app/screen_table.h"
#include "platform/sdl/draw_list.h"

namespace kenali::window {

// Only the letterbox's scale is compared, so a resize that leaves the scale as it was keeps the
// plan and everything learnt so far. started_ makes the first call begin a plan even when its
// arguments equal the members' starting values.
bool AheadPlan::follow(std::string_view screen, Language language,
                       const sdl::Letterbox& letterbox) {
  if (started_ && screen == screen_ && language == language_ &&
      letterbox.scale() == letterbox_.scale()) {
    return false;
  }
  started_ = true;
  screen_ = screen;
  language_ = language;
  letterbox_ = letterbox;
  to_learn_ = app::screens_next_to(screen_);
  // to_learn_ is used up from the front as screens are learnt; next_ keeps the whole list, which
  // learn_one needs later to find the screens two taps away.
  next_ = to_learn_;
  farther_found_ = false;
  farther_to_learn_.clear();
  wanted_.clear();
  farther_.clear();
  wanted_sounds_.clear();
  return true;
}

bool AheadPlan::learn_one() {
  if (to_learn_.empty()) {
    // Looked up once per plan, in the first call that finds the near screens all learnt; that same
    // call goes on to learn one of the farther ones.
    if (!farther_found_) {
      farther_found_ = true;
      for (std::string_view next : next_) {
        for (std::string_view farther : app::screens_next_to(next)) {
          // With A and B next to this screen, and A leading to this screen, B and C, only C is
          // added: the others are learnt already, and a second route to C would build it twice.
          if (farther == screen_ || std::find(next_.begin(), next_.end(), farther) != next_.end() ||
              std::find(farther_to_learn_.begin(), farther_to_learn_.end(), farther) !=
                  farther_to_learn_.end()) {
            continue;
          }
          farther_to_learn_.push_back(farther);
        }
      }
    }
    if (farther_to_learn_.empty()) return false;
    for (const Picture& picture : pictures_.of(farther_to_learn_.front(), language_)) {
      const sdl::TextureSize size = sdl::texture_size(picture, letterbox_);
      farther_.push_back({picture.name, size.width, size.height});
    }
    farther_to_learn_.erase(farther_to_learn_.begin());
    return true;
  }
  for (const Picture& picture : pictures_.of(to_learn_.front(), language_)) {
    const sdl::TextureSize size = sdl::texture_size(picture, letterbox_);
    wanted_.push_back({picture.name, size.width, size.height});
  }
  // Sounds are taken for the near screens only; the farther ones above add pictures alone.
  const auto& sounds = pictures_.sounds_of(to_learn_.front(), language_);
  wanted_sounds_.insert(wanted_sounds_.end(), sounds.begin(), sounds.end());
  to_learn_.erase(to_learn_.begin());
  return true;
}

}  // namespace kenali::window
