// Buttons that lead to another screen: the title's and the menus', one level down the tree, and
// the grown-ups' screens' own.
#pragma once

#include <string>
#include <string_view>

#include "app/screen_object.h"

namespace kenali::app {

// A picture that leads to target when tapped (nowhere when target is empty).
class NavigationButton : public ScreenObject {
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

}  // namespace kenali::app
