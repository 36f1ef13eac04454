// The automatic presentation: a clock that names the items on schedule, and pulsing pictures.
#pragma once

#include "app/screen_object.h"
#include "app/time_writer.h"
#include "content/catalogue.h"
#include "modes/presentation/name_schedule.h"

namespace kenali::presentation {

// Restarts time at 0, raises it every 30 frames from frame 1, and speaks the item whose tick
// time has reached.
class PresentationController final : public app::TimeWriter {
 public:
  PresentationController(const content::Category& category, const NameSchedule& schedule);

 protected:
  void ticked(World& world) override;

 private:
  const content::Category& category_;
  const NameSchedule& schedule_;
};

// Swings between 45% and 105% of its size and opacity while time is in its window, then
// returns to full size, keeping the opacity its last pulse frame left.
class PulseItem final : public app::ScreenObject {
 public:
  PulseItem(const content::Item& item, ScheduleEntry window);
  void created(World& world) override;
  bool traces_drawing() const override { return true; }

 protected:
  void per_frame(World& world) override;

 private:
  ScheduleEntry window_;
  double zoom_factor_ = 0.5;
  double zoom_increment_ = 0.05;
};

void build_automatic_screen(World& world, const content::Category& category);

}  // namespace kenali::presentation
