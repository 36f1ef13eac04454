// The lines of the game's voice a family may record in its own voice, and how long each kind
// may last: the names, the questions, the right and wrong feedback, and the greeting.
#pragma once

#include <array>
#include <string_view>

#include "content/catalogue.h"

namespace kenali::content {

inline constexpr double kNameBudgetSeconds = 1.9;
inline constexpr double kQuestionBudgetSeconds = 3.0;
inline constexpr double kFeedbackBudgetSeconds = 1.6;
inline constexpr double kGreetingBudgetSeconds = 1.6;

// The lines that belong to no category, in the order the parents' screen shows them.
inline constexpr std::array<std::string_view, 3> kGeneralLines{kRightSound, kWrongSound,
                                                               kGreetingSound};

// The longest a recording of that sound asset may be.
constexpr double line_budget_seconds(std::string_view asset) {
  if (asset == kRightSound || asset == kWrongSound) return kFeedbackBudgetSeconds;
  if (asset == kGreetingSound) return kGreetingBudgetSeconds;
  if (asset.starts_with("tanya_")) return kQuestionBudgetSeconds;
  return kNameBudgetSeconds;
}

}  // namespace kenali::content
