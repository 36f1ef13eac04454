// Per category, the list the quiz's first question is drawn from, every entry equally likely.
#pragma once

#include <span>
#include <string_view>

namespace kenali::quiz {

// Item numbers; an item standing twice is twice as likely. Empty for an unknown key.
std::span<const int> first_question_list(std::string_view category_key);

}  // namespace kenali::quiz
