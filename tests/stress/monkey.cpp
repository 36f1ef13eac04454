// Press rates per frame: a calm child taps every ten seconds or so, a playing one about once a
// second, a hammering one nearly every other frame with up to four fingers; Back is rarer, so
// the game goes deep into the tree and still comes back up and quits now and then.
#include "monkey.h"

#include <cmath>

namespace kenali::stress {
namespace {

struct Rates {
  double press;
  double back;
  double extra_finger;  // chance of each further press in the same frame
};

Rates rates_of(int mood) {
  constexpr Rates kRates[] = {
      {0.003, 0.0004, 0.0},  // calm
      {0.04, 0.003, 0.05},   // playing
      {0.45, 0.03, 0.35},    // hammering
      {0.02, 0.6, 0.1},      // holding Back: the key repeats
  };
  return kRates[mood];
}

}  // namespace

void Monkey::change_mood() {
  const double r = random_.real(1);
  mood_ = r < 0.3 ? Mood::calm : r < 0.75 ? Mood::playing : r < 0.94 ? Mood::hammering
                                                                     : Mood::holding_back;
}

std::vector<Press> Monkey::next_frame(const World& world) {
  // Moods last about five seconds; a held key about half a second.
  if (chance(mood_ == Mood::holding_back ? 1.0 / 15 : 1.0 / 150)) change_mood();
  const Rates rates = rates_of(static_cast<int>(mood_));
  std::vector<Press> presses;
  if (chance(rates.back)) presses.push_back({true, 0, 0});
  if (chance(rates.press)) {
    presses.push_back(tap(world));
    while (presses.size() < 4 && chance(rates.extra_finger)) presses.push_back(tap(world));
  }
  return presses;
}

Press Monkey::tap(const World& world) {
  const double r = random_.real(1);
  if (r < 0.6) return on_object(world);
  if (r < 0.99) return {false, between(-40, 1320), between(-40, 840)};
  // Far outside the canvas, as a stray touch event might report.
  return {false, between(-999999, 1000000), between(-999999, 1000000)};
}

Press Monkey::on_object(const World& world) {
  candidates_.clear();
  const bool tappable_only = chance(0.8);
  for (const auto& instance : world.instances()) {
    if (instance->removed() || instance->picture.name.empty()) continue;
    if (tappable_only && !instance->tappable()) continue;
    candidates_.push_back(instance.get());
  }
  if (candidates_.empty()) return {false, between(0, 1280), between(0, 800)};
  const Instance& target = *candidates_[random_.pick(candidates_.size())];
  if (chance(0.5)) {
    return {false, static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y))};
  }
  // Anywhere on its drawn picture, edges included.
  const double half_w = std::fabs(target.picture.width * target.xscale) / 2;
  const double half_h = std::fabs(target.picture.height * target.yscale) / 2;
  return {false, static_cast<int>(std::lround(target.x - half_w + random_.real(2 * half_w))),
          static_cast<int>(std::lround(target.y - half_h + random_.real(2 * half_h)))};
}

}  // namespace kenali::stress
