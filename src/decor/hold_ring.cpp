// Ring pieces: plain pictures; a bead pops in as it lights.
#include "decor/hold_ring.h"

#include <cmath>
#include <memory>

#include "app/screen_object.h"
#include "core/degree_trig.h"

namespace kenali::decor {
namespace {

// Draws a track with beads that light up around it as a share grows. show clears any earlier ring,
// stores the centre and creates the track; fill adds the missing beads around that centre; hide
// takes everything away. The world receives the objects, and HoldRing keeps plain pointers to
// them.
class RingTrack final : public app::ScreenObject {
 public:
  RingTrack() : ScreenObject("lock_ring", "", {"ui/lock_ring", kRingSize, kRingSize}) {}
};

class RingBead final : public app::ScreenObject {
 public:
  explicit RingBead(int number)
      : ScreenObject("lock_bead", std::to_string(number), {"ui/lock_bead", kBeadSize, kBeadSize}) {
    xscale = yscale = 0.4;
  }
  bool traces_drawing() const override { return true; }

 protected:
  void per_frame(World&) override {
    // The scale goes 0.4, 0.75, 1.0, so a new bead is full size after two frames.
    if (xscale < 1) xscale = yscale = xscale < 0.5 ? 0.75 : 1.0;
  }
};

}  // namespace

void HoldRing::show(World& world, double x, double y) {
  hide(world);
  x_ = x;
  y_ = y;
  track_ = &world.create(std::make_unique<RingTrack>(), x, y);
}

void HoldRing::fill(World& world, double filled) {
  if (!track_) return;
  // Rounds up, so 0.26 gives 3.12 and lights 4; the tiny subtraction keeps rounding noise above an
  // exact 3 from lighting a fourth.
  const int lit = static_cast<int>(std::ceil(filled * kRingBeads - 1e-9));
  for (int i = 0; i < kRingBeads && i < lit; ++i) {
    if (beads_[static_cast<std::size_t>(i)]) continue;
    const double degrees = 90.0 - 360.0 * i / kRingBeads;  // clockwise from the top
    beads_[static_cast<std::size_t>(i)] =
        &world.create(std::make_unique<RingBead>(i + 1), x_ + kRingRadius * cos_degrees(degrees),
                      y_ - kRingRadius * sin_degrees(degrees));
  }
}

void HoldRing::hide(World& world) {
  if (track_) world.remove(*track_, "screen");
  for (Instance*& bead : beads_) {
    if (bead) world.remove(*bead, "screen");
    // Cleared so that a second hide does nothing and fill can create the bead again.
    bead = nullptr;
  }
  track_ = nullptr;
}

}  // namespace kenali::decor
