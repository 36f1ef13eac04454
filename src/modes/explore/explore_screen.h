// Explore mode: the category's twelve pictures; a tap speaks the item's name, and the picture
// bounces.
#pragma once

#include "app/screen_object.h"
#include "content/catalogue.h"
#include "modes/picture_motion.h"

namespace kenali::explore {

class ExploreItem final : public app::ScreenObject {
 public:
  explicit ExploreItem(const content::Item& item);
  bool tappable() const override { return true; }
  bool traces_drawing() const override { return true; }
  bool contains(double px, double py) const override { return on_picture_at_rest(*this, px, py); }
  // Asks for the name again even while it still plays: names may overlap. The bounce starts over.
  void tapped(World& world) override;

 protected:
  void per_frame(World&) override { motion_.advance(*this); }

 private:
  const content::Item& item_;
  PictureMotion motion_;
};

void build_explore_screen(World& world, const content::Category& category);

}  // namespace kenali::explore
