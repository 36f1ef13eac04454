// The banner: shown along the bottom edge of the display, and left there for the whole run.
#pragma once

#include "core/world.h"

namespace kenali::decor {

inline constexpr int kBannerIndex = 0;

// Enables banner 0 at the top-left corner, then moves it flush onto the bottom edge.
void show_banner(World& world);

}  // namespace kenali::decor
