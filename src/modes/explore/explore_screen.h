// Explore mode: the category's twelve pictures; a tap speaks the item's name.
#pragma once

#include "app/screen_object.h"
#include "content/catalogue.h"

namespace kenali::explore {

class ExploreItem final : public app::ScreenObject {
 public:
  explicit ExploreItem(const content::Item& item);
  bool tappable() const override { return true; }
  // Asks for the name again even while it still plays: names may overlap.
  void tapped(World& world) override;

 private:
  const content::Item& item_;
};

void build_explore_screen(World& world, const content::Category& category);

}  // namespace kenali::explore
