// Quiz controller, ask_question and the answer buttons.
#include "modes/quiz/quiz_screen.h"

#include <memory>

#include "app/layout.h"
#include "modes/item_picture.h"
#include "modes/quiz/first_questions.h"
#include "modes/quiz/repeat_button.h"
#include "modes/quiz/star_burst.h"

namespace kenali::quiz {
namespace {
// Runs a picture quiz in which score carries the number of the item asked for. build_quiz_screen
// readies the sounds and hands one QuizVisit to the controller, the answer buttons and the repeat
// button. The controller asks the first question; after that a tapped AnswerButton compares its
// item with score and plays its feedback, and per_frame asks the next question once that sound has
// ended. Here only ask_question writes score, so a question that does not start leaves the former
// answer standing.
constexpr int kControllerTickFrames = 60;
}

void ask_question(World& world, const content::Category& category, int number,
                  QuizVisit& visit) {
  const std::string_view question = content::item(category, number).question_sound;
  world.play_sound(question);
  if (!world.sound_playing(question)) return;
  world.set_score(number);
  visit.asked = true;
}

QuizController::QuizController(const content::Category& category,
                               std::shared_ptr<QuizVisit> visit)
    : TimeWriter("quiz_controller", category.key, kControllerTickFrames),
      category_(category),
      visit_(std::move(visit)) {}

void QuizController::ticked(World& world) {
  // Time keeps rising, so later ticks end here; without this test each one would ask a new
  // question over the current one.
  if (world.time() != 1) return;
  const std::span<const int> list = first_question_list(category_.key);
  if (list.empty()) return;
  ask_question(world, category_, list[world.random().pick(list.size())], *visit_);
}

AnswerButton::AnswerButton(const content::Category& category, const content::Item& item,
                           std::shared_ptr<QuizVisit> visit)
    : ScreenObject("answer_button", item.key, item_picture(item)),
      category_(category),
      item_(item),
      visit_(std::move(visit)) {
  std::size_t next = 0;
  for (const content::Item& other : category.items) {
    // sound_ has eleven places and next is not checked, so the category must have twelve items
    // with this one among them. For item 3 of a list in number order, sound_[1] is item 2's
    // question and sound_[2] is item 4's.
    if (other.number != item.number) sound_[next++] = other.question_sound;
  }
}

void AnswerButton::tapped(World& world) {
  const bool right = world.score() == item_.number;
  const std::string_view feedback = right ? content::kRightSound : content::kWrongSound;
  world.play_sound(feedback);
  const bool heard = world.sound_playing(feedback);
  if (right) {
    motion_.bounce(*this);
    // A star leaves as soon as its feedback is not playing, so a ring without sound would be gone
    // at once.
    if (heard) burst_stars(world, x, y, feedback);
  } else {
    motion_.shake(*this);
  }
  if (!heard) {
    // Feedback that cannot be heard does not hold the quiz up.
    right ? ask_another(world) : ask_again(world);
    return;
  }
  waiting_ = right ? Waiting::right : Waiting::wrong;
  // Each button waits on its own, so a second tap during the feedback could leave two buttons
  // asking a question.
  world.hold_input_while_playing(feedback);
}

void AnswerButton::per_frame(World& world) {
  motion_.advance(*this);
  if (waiting_ == Waiting::nothing) return;
  const bool right = waiting_ == Waiting::right;
  if (world.sound_playing(right ? content::kRightSound : content::kWrongSound)) return;
  waiting_ = Waiting::nothing;
  right ? ask_another(world) : ask_again(world);
}

void AnswerButton::ask_another(World& world) {
  // After a right answer score names this button's item, which sound_ leaves out, so the same
  // question is not asked twice running.
  const std::string_view question = sound_[world.random().pick(sound_.size())];
  ask_question(world, category_, content::item_number_of_question(category_, question), *visit_);
}

void AnswerButton::ask_again(World& world) {
  const int number = world.score();
  // Score may be no item's number, 0 for one; such a value must not reach content::item.
  if (number < 1 || number > content::kItemsPerCategory) return;
  const std::string_view question = content::item(category_, number).question_sound;
  world.play_sound(question);
  // The same question, heard now on this screen, even if an earlier quiz left it in score.
  if (world.sound_playing(question)) visit_->asked = true;
}

void build_quiz_screen(World& world, const content::Category& category) {
  std::vector<std::string_view> sounds{content::kRightSound, content::kWrongSound};
  for (const content::Item& item : category.items) sounds.push_back(item.question_sound);
  world.sound().prepare(sounds);
  const auto visit = std::make_shared<QuizVisit>();
  world.create(std::make_unique<QuizController>(category, visit), 0, 0);
  for (const content::Item& item : category.items) {
    const app::Spot spot = app::kItemGrid[static_cast<std::size_t>(item.number - 1)];
    world.create(std::make_unique<AnswerButton>(category, item, visit), spot.x, spot.y);
  }
  world.create(std::make_unique<RepeatButton>(category, visit), app::kRepeatButtonSpot.x,
               app::kRepeatButtonSpot.y);
}

}  // namespace kenali::quiz
