// Base of the objects a screen is built from: any of them may carry the screen's Back rule.
#pragma once

#include "core/instance.h"
#include "core/world.h"

namespace kenali::app {

// Goes one level up the screen tree from the current screen (quits on the title screen),
// silencing every sound where the screen asks for it.
void follow_back_rule(World& world);

class ScreenObject : public Instance {
 public:
  using Instance::Instance;

  void carry_back_rule() { carries_back_rule_ = true; }
  bool carries_back_rule() const { return carries_back_rule_; }

  void every_frame(World& world) final {
    per_frame(world);
    if (carries_back_rule_ && world.back_pressed()) follow_back_rule(world);
  }

 protected:
  virtual void per_frame(World&) {}

 private:
  bool carries_back_rule_ = false;
};

}  // namespace kenali::app
