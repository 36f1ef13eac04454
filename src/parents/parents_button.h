// The title screen's small button for grown-ups, a padlock with a heart: it opens the gate in
// front of the parents' corner.
#pragma once

#include <memory>

#include "app/grown_ups.h"
#include "app/layout.h"
#include "app/screen_object.h"

namespace kenali::parents {

inline Picture parents_picture() {
  return {"ui/parents_button", app::kParentsButtonSize, app::kParentsButtonSize};
}

class ParentsButton final : public app::ScreenObject {
 public:
  explicit ParentsButton(app::GrownUps& grown_ups)
      : ScreenObject("parents_button", "", parents_picture()), grown_ups_(grown_ups) {}
  bool tappable() const override { return true; }
  void tapped(World& world) override { grown_ups_.gate_to_corner(world); }

 private:
  app::GrownUps& grown_ups_;
};

// The same padlock marks the grown-ups' screens, in the same corner, as a plain picture.
class ParentsBadge final : public app::ScreenObject {
 public:
  ParentsBadge() : ScreenObject("parents_badge", "", parents_picture()) {}
};

inline void place_parents_badge(World& world) {
  world.create(std::make_unique<ParentsBadge>(), app::kParentsButtonSpot.x,
               app::kParentsButtonSpot.y);
}

}  // namespace kenali::parents
