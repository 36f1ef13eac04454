// The repeat-question button.
#include "modes/quiz/repeat_button.h"

#include "app/layout.h"

namespace kenali::quiz {

// A round button that takes what to say from outside itself: score, written by ask_question, names
// the item, and the visit shared with the answer buttons tells whether a question has been heard
// yet.
RepeatButton::RepeatButton(const content::Category& category,
                           std::shared_ptr<const QuizVisit> visit)
    : ScreenObject("repeat_button", "",
                   {"ui/repeat_button", app::kRepeatButtonSize, app::kRepeatButtonSize}),
      category_(category),
      visit_(std::move(visit)) {}

bool RepeatButton::contains(double px, double py) const {
  const double dx = px - x;
  const double dy = py - y;
  const double radius = app::kRepeatButtonSize / 2;
  // Squares are compared, so no root is needed, and a point exactly on the rim counts as inside.
  return dx * dx + dy * dy <= radius * radius;
}

void RepeatButton::tapped(World& world) {
  const int number = world.score();
  if (!visit_->asked || number < 1 || number > content::kItemsPerCategory) return;
  const std::string_view question = content::item(category_, number).question_sound;
  // Two copies of one voice a moment apart are heard as neither.
  if (!world.sound_playing(question)) world.play_sound(question);
  motion_.bounce(*this);
}

}  // namespace kenali::quiz
