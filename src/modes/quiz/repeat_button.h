// The quiz's repeat-question button: an ear that says the current question again.
#pragma once

#include <memory>

#include "app/screen_object.h"
#include "content/catalogue.h"
#include "modes/picture_motion.h"
#include "modes/quiz/quiz_screen.h"

namespace kenali::quiz {

// A tap plays again the question of the item that score names in this category, and bounces.
// While that question is still being said, the tap starts no second one over it: the child
// hears it through once. Until a question has been heard on this visit (the first one may not
// have started, leaving in score what an earlier quiz asked), a tap does nothing. It never
// changes score or time; during feedback its taps are ignored like all others.
class RepeatButton final : public app::ScreenObject {
 public:
  RepeatButton(const content::Category& category, std::shared_ptr<const QuizVisit> visit);
  bool tappable() const override { return true; }
  bool traces_drawing() const override { return true; }
  // Round, and narrower than the clear strip between the middle columns of pictures: no point of
  // an answer's picture is on its disc.
  bool contains(double px, double py) const override;
  void tapped(World& world) override;

 protected:
  void per_frame(World&) override { motion_.advance(*this); }

 private:
  const content::Category& category_;
  std::shared_ptr<const QuizVisit> visit_;
  PictureMotion motion_;
};

}  // namespace kenali::quiz
