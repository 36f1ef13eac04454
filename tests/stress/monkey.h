// A seeded child at the screen: calm spells, steady play, hammering with several fingers at
// once, and Back held down, each for a random while.
#pragma once

#include <cstdint>
#include <vector>

#include "core/world.h"
#include "platform/headless/seeded_random.h"

namespace kenali::stress {

// Whole canvas pixels, so a press can be written into a script exactly.
struct Press {
  bool back = false;
  int x = 0;
  int y = 0;
};

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  // The presses of the coming frame, aimed at what the world shows now.
  std::vector<Press> next_frame(const World& world);

 private:
  enum class Mood { calm, playing, hammering, holding_back };

  bool chance(double p) { return random_.real(1) < p; }
  int between(int low, int high) {  // [low, high)
    return low + static_cast<int>(random_.pick(static_cast<std::size_t>(high - low)));
  }
  void change_mood();
  Press tap(const World& world);
  Press on_object(const World& world);

  headless::SeededRandom random_;
  Mood mood_ = Mood::playing;
  std::vector<const Instance*> candidates_;
};

}  // namespace kenali::stress
