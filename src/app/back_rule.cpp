// The Back rule, one for every screen, read from the screen table.
#include "app/screen_object.h"
#include "app/screen_table.h"

namespace kenali::app {

void follow_back_rule(World& world) {
  const ScreenInfo* screen = find_screen(world.screen());
  if (!screen) return;
  if (screen->back_to.empty()) {
    world.quit();
    return;
  }
  world.go_to(screen->back_to);
  if (screen->back_stops_sounds) world.stop_all_sounds();
}

}  // namespace kenali::app
