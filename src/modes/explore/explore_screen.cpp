// Explore items, one per item of the category, standing on the item grid.
#include "modes/explore/explore_screen.h"

#include <memory>
#include <string>

#include "app/layout.h"
#include "modes/item_picture.h"

namespace kenali::explore {

// Fills the item grid with tappable pictures, after handing the sound system all their names; a
// tap plays the item's key and restarts its bounce, which per_frame then advances. Each picture
// refers to its catalogue item, so the category must outlive the screen.
ExploreItem::ExploreItem(const content::Item& item)
    : ScreenObject("explore_item", item.key, item_picture(item)), item_(item) {}

void ExploreItem::tapped(World& world) {
  world.play_sound(item_.key);
  motion_.bounce(*this);
}

void build_explore_screen(World& world, const content::Category& category) {
  std::vector<std::string_view> names;
  for (const content::Item& item : category.items) names.push_back(item.key);
  world.sound().prepare(names);
  for (const content::Item& item : category.items) {
    // Item numbers start at 1, so item 1 takes grid slot 0.
    const app::Spot spot = app::kItemGrid[static_cast<std::size_t>(item.number - 1)];
    world.create(std::make_unique<ExploreItem>(item), spot.x, spot.y);
  }
}

}  // namespace kenali::explore
