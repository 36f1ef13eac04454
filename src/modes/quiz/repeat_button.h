// The quiz's repeat-question button: an ear that says the current question again.
#pragma once

#include "app/screen_object.h"
#include "content/catalogue.h"
#include "modes/picture_motion.h"

namespace kenali::quiz {

// A tap plays again the question of the item that score names in this category, and bounces.
// While that question is still being said, the tap starts no second one over it: the child
// hears it through once. With no item in score, a tap does nothing. It never changes score
// or time; during feedback its taps are ignored like all others.
class RepeatButton final : public app::ScreenObject {
 public:
  explicit RepeatButton(const content::Category& category);
  bool tappable() const override { return true; }
  bool traces_drawing() const override { return true; }
  // Round: it sits where four pictures' empty corners meet and takes presses only on its disc.
  bool contains(double px, double py) const override;
  void tapped(World& world) override;

 protected:
  void per_frame(World&) override { motion_.advance(*this); }

 private:
  const content::Category& category_;
  PictureMotion motion_;
};

}  // namespace kenali::quiz
