// The banner's creation step.
#include "decor/banner.h"

namespace kenali::decor {

void show_banner(World& world) {
  world.banner_enable(0, 0, kBannerIndex);
  const double y = world.banner().layer_height() - world.banner().display_height(kBannerIndex);
  world.banner_move(0, y, kBannerIndex);
}

}  // namespace kenali::decor
