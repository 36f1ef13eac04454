// Per category: the tick at which each item's name is spoken and the tick its pulse ends.
#pragma once

#include <array>
#include <string_view>

namespace kenali::presentation {

struct ScheduleEntry {
  int tick;        // the name is spoken, and the picture starts to pulse, when time reaches it
  int window_end;  // the pulse runs while tick <= time < window_end; the size returns at it
};

using NameSchedule = std::array<ScheduleEntry, 12>;

// By category key; the entries in item-number order. nullptr for an unknown key.
const NameSchedule* find_schedule(std::string_view category_key);

inline constexpr int kFramesPerTick = 30;

}  // namespace kenali::presentation
