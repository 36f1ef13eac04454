// The gate's screen: the task, the answer's two places, and the ten keys.
#include "parents/gate.h"

#include <memory>
#include <string>

#include "app/screen_object.h"
#include "app/screen_table.h"
#include "parents/parents_button.h"
#include "parents/numerals.h"

namespace kenali::parents {
namespace {

// The task along the top, "27 + 6 =" and the answer's two places after it.
constexpr double kTaskY = 150;
constexpr double kTaskHeight = 140;  // numerals at their pictures' own size
constexpr double kFirstX = 350;
constexpr double kPlusX = 500;
constexpr double kSecondX = 610;
constexpr double kEqualsX = 720;
constexpr std::array<double, 2> kSlotX{850, 970};
constexpr double kSlotWidth = 105;
constexpr double kSlotHeight = 140;

// The keys in two rows, 1 to 5 and 6 to 9 then 0, as on a phone's pad turned on its side.
constexpr double kKeySize = 144;
constexpr double kKeyNumeralHeight = 105;
constexpr std::array<double, 5> kKeyX{320, 480, 640, 800, 960};
constexpr std::array<double, 2> kKeyY{400, 560};

class Plain final : public app::ScreenObject {
 public:
  Plain(std::string_view kind, Picture picture) : ScreenObject(kind, "", std::move(picture)) {}
};

// Holds the task and what has been typed; keys report to it.
class TypedAnswer final : public app::ScreenObject {
 public:
  TypedAnswer(app::GrownUps& grown_ups, GateTask task)
      : ScreenObject("gate", "", {}),
        grown_ups_(grown_ups),
        answer_(std::to_string(task.answer())) {}

  void key(World& world, int digit) {
    if (answer_[typed_] != static_cast<char>('0' + digit)) {
      world.go_to(app::kFirstScreen);  // one wrong key closes the gate
      return;
    }
    world.create(std::make_unique<Plain>("numeral",
                                         numeral_picture(std::string(1, answer_[typed_]),
                                                         kTaskHeight)),
                 kSlotX[typed_], kTaskY);
    if (++typed_ == answer_.size()) grown_ups_.gate_passed(world);
  }

 private:
  app::GrownUps& grown_ups_;
  std::string answer_;
  std::size_t typed_ = 0;
};

class GateKey final : public app::ScreenObject {
 public:
  GateKey(int digit, TypedAnswer& task)
      : ScreenObject("gate_answer", std::to_string(digit), {"ui/gate_key", kKeySize, kKeySize}),
        digit_(digit),
        task_(task) {}
  bool tappable() const override { return true; }
  void tapped(World& world) override { task_.key(world, digit_); }

 private:
  int digit_;
  TypedAnswer& task_;
};

}  // namespace

GateTask draw_gate_task(RandomSource& random) {
  GateTask task;
  task.first = kSmallestFirst +
               static_cast<int>(random.pick(static_cast<std::size_t>(kLargestFirst - kSmallestFirst + 1)));
  task.second = kSmallestSecond + static_cast<int>(random.pick(
                                      static_cast<std::size_t>(kLargestSecond - kSmallestSecond + 1)));
  return task;
}

void build_gate(World& world, app::GrownUps& grown_ups) {
  world.set_background({"ui/bg_parents", kCanvasWidth, kCanvasHeight});
  place_parents_badge(world);
  const GateTask task = draw_gate_task(world.random());
  world.trace("gate", {{"first", std::int64_t{task.first}},
                       {"second", std::int64_t{task.second}},
                       {"answer", std::int64_t{task.answer()}}});
  auto& holder = static_cast<TypedAnswer&>(
      world.create(std::make_unique<TypedAnswer>(grown_ups, task), 0, 0));

  place_number(world, task.first, kFirstX, kTaskY, kTaskHeight);
  world.create(std::make_unique<Plain>("numeral", numeral_picture("plus", kTaskHeight)), kPlusX,
               kTaskY);
  place_number(world, task.second, kSecondX, kTaskY, kTaskHeight);
  world.create(std::make_unique<Plain>("numeral", numeral_picture("equals", kTaskHeight)),
               kEqualsX, kTaskY);
  for (double x : kSlotX) {
    world.create(std::make_unique<Plain>("gate_slot",
                                         Picture{"ui/gate_slot", kSlotWidth, kSlotHeight}),
                 x, kTaskY);
  }

  for (int i = 0; i < 10; ++i) {
    const int digit = (i + 1) % 10;
    const double x = kKeyX[static_cast<std::size_t>(i % 5)];
    const double y = kKeyY[static_cast<std::size_t>(i / 5)];
    world.create(std::make_unique<GateKey>(digit, holder), x, y);
    // The key's face lies a little above its middle: the tile's lower edge is its side.
    place_number(world, digit, x, y - 6, kKeyNumeralHeight);
  }
}

}  // namespace kenali::parents
