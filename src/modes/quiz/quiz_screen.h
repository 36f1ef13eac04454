// The quiz: a controller asks the first question; answer buttons judge taps and ask the next.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "app/screen_object.h"
#include "app/time_writer.h"
#include "content/catalogue.h"
#include "modes/picture_motion.h"

namespace kenali::quiz {

// What one visit to a quiz screen knows beyond score: whether a question has been heard on it.
// Until then score may still name the answer of an earlier quiz, which this screen never asked.
struct QuizVisit {
  bool asked = false;
};

// Starts the question of item number of category; makes it the current answer (score) only
// if its sound is playing after the start, and then counts it as asked on this visit.
void ask_question(World& world, const content::Category& category, int number, QuizVisit& visit);

// Restarts time at 0, and one frame later asks the first question, drawn from the category's
// first-question list. Afterwards it only raises time, every 60 frames.
class QuizController final : public app::TimeWriter {
 public:
  QuizController(const content::Category& category, std::shared_ptr<QuizVisit> visit);

 protected:
  void ticked(World& world) override;

 private:
  const content::Category& category_;
  std::shared_ptr<QuizVisit> visit_;
};

// One picture of the quiz. A tap is an answer to the question of score: benar or salah plays
// to its end (input is held meanwhile), then another item's question, or the same one again.
// A right answer bounces and bursts a ring of stars; a wrong one shakes.
class AnswerButton final : public app::ScreenObject {
 public:
  AnswerButton(const content::Category& category, const content::Item& item,
               std::shared_ptr<QuizVisit> visit);
  bool tappable() const override { return true; }
  bool traces_drawing() const override { return true; }
  bool contains(double px, double py) const override { return on_picture_at_rest(*this, px, py); }
  void tapped(World& world) override;

 protected:
  void per_frame(World& world) override;

 private:
  enum class Waiting { nothing, right, wrong };
  void ask_another(World& world);
  void ask_again(World& world);

  const content::Category& category_;
  const content::Item& item_;
  std::shared_ptr<QuizVisit> visit_;
  std::array<std::string_view, 11> sound_;  // the other items' questions, in item order
  Waiting waiting_ = Waiting::nothing;
  PictureMotion motion_;
};

// The controller, the twelve answer buttons, and the repeat button above them.
void build_quiz_screen(World& world, const content::Category& category);

}  // namespace kenali::quiz
