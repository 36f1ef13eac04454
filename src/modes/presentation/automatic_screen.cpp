// Presentation controller and pulse items.
#include "modes/presentation/automatic_screen.h"

#include <memory>

#include "app/layout.h"
#include "core/real.h"
#include "modes/item_picture.h"

namespace kenali::presentation {

// Runs a timed show in which one controller speaks names and each picture pulses by itself. They
// share only the world's time, which the controller drives, and the category's schedule, so speech
// and pulse stay in step without calling each other.
PresentationController::PresentationController(const content::Category& category,
                                               const NameSchedule& schedule)
    : TimeWriter("presentation_controller", category.key, kFramesPerTick),
      category_(category),
      schedule_(schedule) {}

void PresentationController::ticked(World& world) {
  for (std::size_t i = 0; i < schedule_.size(); ++i) {
    if (schedule_[i].tick == world.time()) {
      // Entry i names items[i], while the pulse windows are picked by item number, so the items
      // must stand in number order for voice and picture to match.
      world.play_sound(category_.items[i].key);
      return;
    }
  }
}

PulseItem::PulseItem(const content::Item& item, ScheduleEntry window)
    : ScreenObject("pulse_item", item.key, item_picture(item)), window_(window) {}

void PulseItem::created(World&) {
  zoom_factor_ = 0.5;
  zoom_increment_ = 0.05;
}

void PulseItem::per_frame(World& world) {
  const std::int64_t time = world.time();
  if (time >= window_.tick && time < window_.window_end) {
    zoom_factor_ -= zoom_increment_;
    // From 0.5 the first step gives 0.45, which turns the swing upward; it climbs to 1.05 and
    // turns back, 12 frames each way. Landing on 0.5 or 1.0 must not count as past the limit, or
    // the direction would flip again.
    if (clearly_above(zoom_factor_, 1.0) || clearly_below(zoom_factor_, 0.5)) {
      zoom_increment_ = -zoom_increment_;
    }
    xscale = zoom_factor_;
    yscale = zoom_factor_;
    alpha = zoom_factor_;
  } else if (time == window_.window_end) {
    xscale = 1;
    yscale = 1;
  }
}

void build_automatic_screen(World& world, const content::Category& category) {
  const NameSchedule* schedule = find_schedule(category.key);
  // A category without a schedule gets no controller and no pictures.
  if (!schedule) return;
  std::vector<std::string_view> names;
  for (const content::Item& item : category.items) names.push_back(item.key);
  world.sound().prepare(names);
  world.create(std::make_unique<PresentationController>(category, *schedule), 0, 0);
  for (const content::Item& item : category.items) {
    const auto index = static_cast<std::size_t>(item.number - 1);
    const app::Spot spot = app::kItemGrid[index];
    world.create(std::make_unique<PulseItem>(item, (*schedule)[index]), spot.x, spot.y);
  }
}

}  // namespace kenali::presentation
