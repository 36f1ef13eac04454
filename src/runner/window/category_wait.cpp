// The ring is the parental lock's: an empty track that beads fill clockwise from the top,
// here a little larger, for the larger category button.
#include "runner/window/category_wait.h"

#include <cmath>

#include "core/degree_trig.h"

namespace kenali::window {
namespace {

constexpr int kBeads = 12;
constexpr double kTrackSize = 230;
constexpr double kBeadRadius = 98;
constexpr double kBeadSize = 36;
const Picture kTrack{"ui/lock_ring", kTrackSize, kTrackSize};
const Picture kBead{"ui/lock_bead", kBeadSize, kBeadSize};

}  // namespace

bool CategoryWait::hold(const World& world, double x, double y) {
  // Dropped before any test, so each way out that returns false leaves nothing held.
  waiting_.reset();
  if (!files_) return false;
  const Instance* target = world.tappable_at(x, y);
  if (!target || target->kind() != "category_button") return false;
  const std::string category(target->key());
  const double share = files_->share_in(category, world.language());
  if (share >= 1) return false;
  files_->wanted(category, world.language());
  // The button's place is copied, not the instance, so the ring is drawn where the button stood at
  // the press.
  waiting_ = Waiting{category, world.screen(), {x, y}, target->x, target->y, share};
  return true;
}

std::optional<HeldPress> CategoryWait::ready(const World& world) {
  if (!waiting_) return std::nullopt;
  if (world.screen() != waiting_->screen) {
    waiting_.reset();
    return std::nullopt;
  }
  // Asked anew at each call, which is also what moves the ring on: draw only reads the share
  // stored here.
  waiting_->share = files_->share_in(waiting_->category, world.language());
  if (waiting_->share < 1) return std::nullopt;
  // Copied out first, since the reset destroys the Waiting that holds it.
  const HeldPress press = waiting_->press;
  waiting_.reset();
  return press;
}

void CategoryWait::draw(Renderer& renderer) const {
  if (!waiting_) return;
  const double x = waiting_->button_x;
  const double y = waiting_->button_y;
  renderer.draw(kTrack, x, y, 1, 1, 1);
  // A share of 0.5 lights 6 of the 12 beads. The small addition keeps a product that rounding left
  // just under a whole number from losing its bead.
  const int lit = static_cast<int>(std::floor(waiting_->share * kBeads + 1e-9));
  for (int i = 0; i < lit && i < kBeads; ++i) {
    // Bead 0 is at 90 degrees, the top, as y grows downwards; bead 3 is at 0 degrees, 98 to the
    // right of the centre, so the beads run clockwise.
    const double degrees = 90.0 - 360.0 * i / kBeads;
    renderer.draw(kBead, x + kBeadRadius * cos_degrees(degrees),
                  y - kBeadRadius * sin_degrees(degrees), 1, 1, 1);
  }
}

}  // namespace kenali::window
