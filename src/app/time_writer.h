// The objects that drive the shared counter time: each restarts it when created, and raises it
// at every expiry of its own timer, one frame after creation and then every period frames.
#pragma once

#include "app/screen_object.h"

namespace kenali::app {

class TimeWriter : public ScreenObject {
 public:
  TimeWriter(std::string_view kind, std::string_view key, int period)
      : ScreenObject(kind, key, {}), period_(period) {}

  void created(World& world) final {
    world.reset_time();
    set_timer(1);
  }
  void timer_expired(World& world) final {
    world.advance_time();
    set_timer(period_);
    ticked(world);
  }

 protected:
  // Runs after time was raised.
  virtual void ticked(World& world) = 0;

 private:
  int period_;
};

}  // namespace kenali::app
