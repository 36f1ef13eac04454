// The buttons of the title screen and the menus: a tap leads one level down the tree.
#pragma once

#include <string>
#include <string_view>

#include "app/screen_object.h"

namespace kenali::screens {

// start_button, title_frame, category_button and mode_button: each a picture that leads to
// target when tapped (nowhere when target is empty).
class NavigationButton : public app::ScreenObject {
 public:
  NavigationButton(std::string_view kind, std::string_view key, Picture picture,
                   std::string_view target)
      : ScreenObject(kind, key, std::move(picture)), target_(target) {}

  bool tappable() const override { return true; }
  void tapped(World& world) override {
    if (!target_.empty()) world.go_to(target_);
  }

 private:
  std::string target_;
};

}  // namespace kenali::screens
