// The ring around a locked store icon while it is held: an empty track that beads fill, one
// after another clockwise from the top, until the hold is long enough.
#pragma once

#include <array>

#include "core/world.h"

namespace kenali::decor {

inline constexpr int kRingBeads = 12;
inline constexpr double kRingSize = 176;
inline constexpr double kRingRadius = 75;
inline constexpr double kBeadSize = 28;

class HoldRing {
 public:
  // Puts the empty track around x, y.
  void show(World& world, double x, double y);
  // Lights the beads up to the share filled (0 to 1) of the hold.
  void fill(World& world, double filled);
  // Takes the track and its beads away.
  void hide(World& world);

 private:
  Instance* track_ = nullptr;
  std::array<Instance*, kRingBeads> beads_{};
  double x_ = 0;
  double y_ = 0;
};

}  // namespace kenali::decor
