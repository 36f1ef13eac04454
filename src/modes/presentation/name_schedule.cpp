// The six name schedules. Entries marked "chosen" had no pulse window of their own: they pulse
// from their own tick to the next item's tick, like their neighbours, so every named picture moves.
#include "modes/presentation/name_schedule.h"

namespace kenali::presentation {
namespace {

struct CategorySchedule {
  std::string_view category;
  NameSchedule entries;
};

constexpr std::array<CategorySchedule, 6> kSchedules{{
    {"olahraga",
     {{{1, 4}, {4, 7}, {7, 10}, {10, 13}, {13, 15}, {15, 18},
       {18, 21}, {21, 24}, {24, 27}, {27, 30}, {30, 34}, {34, 37}}}},
    {"musik",
     {{{1, 2}, {3, 4}, {5, 8}, {8, 11}, {11, 13}, {13, 15},
       {15, 17}, {17, 19}, {19, 21}, {21, 23}, {23, 25}, {25, 27}}}},
    {"elektronik",
     {{{1, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 14}, {14, 16},
       {16, 18}, {18, 21} /* chosen */, {21, 24} /* chosen */, {24, 26}, {26, 29}, {29, 32}}}},
    {"tubuh",
     {{{1, 2}, {3, 5} /* chosen */, {5, 6}, {7, 8}, {9, 12}, {12, 14},
       {14, 16} /* chosen */, {16, 18} /* chosen */, {18, 20}, {20, 23}, {23, 26}, {26, 28}}}},
    {"laut",
     {{{1, 2}, {3, 6}, {6, 8} /* chosen */, {8, 11} /* chosen */, {11, 14}, {14, 17},
       {17, 20}, {20, 23} /* chosen */, {23, 26} /* chosen */, {26, 29} /* chosen */,
       {29, 32} /* chosen */, {32, 35}}}},
    {"bunga",
     {{{1, 4}, {4, 7} /* chosen */, {7, 10} /* chosen */, {10, 13} /* chosen */, {13, 16},
       {16, 19}, {19, 22}, {22, 25}, {25, 28}, {28, 31}, {31, 34}, {34, 37}}}},
}};

}  // namespace

const NameSchedule* find_schedule(std::string_view category_key) {
  for (const CategorySchedule& schedule : kSchedules) {
    if (schedule.category == category_key) return &schedule.entries;
  }
  return nullptr;
}

}  // namespace kenali::presentation
