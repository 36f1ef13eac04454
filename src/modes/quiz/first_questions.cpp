// First-question lists, in catalogue order of the categories.
#include "modes/quiz/first_questions.h"

#include <array>

namespace kenali::quiz {
namespace {

// Looks up a category's list of first-question item numbers; in this one 3 stands twice, giving it
// 2 chances in 9.
constexpr std::array<int, 9> kUsual{3, 9, 10, 11, 3, 7, 5, 4, 1};
constexpr std::array<int, 8> kMusik{3, 9, 10, 11, 7, 5, 4, 1};

struct FirstQuestions {
  std::string_view category;
  // A view, not a copy: the arrays above live for the whole run, so returned lists stay valid.
  std::span<const int> list;
};

constexpr std::array<FirstQuestions, 6> kFirstQuestions{{
    {"olahraga", kUsual},
    {"musik", kMusik},
    {"elektronik", kUsual},
    {"tubuh", kUsual},
    {"laut", kUsual},
    {"bunga", kUsual},
}};

}  // namespace

std::span<const int> first_question_list(std::string_view category_key) {
  for (const FirstQuestions& entry : kFirstQuestions) {
    if (entry.category == category_key) return entry.list;
  }
  return {};
}

}  // namespace kenali::quiz
