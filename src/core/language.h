// The two languages the game speaks, and their short codes on the command line and in files.
#pragma once

#include <optional>
#include <string_view>

namespace kenali {

enum class Language { indonesian, english };

constexpr std::string_view language_code(Language language) {
  return language == Language::english ? "en" : "id";
}

constexpr std::optional<Language> language_from_code(std::string_view code) {
  if (code == "id") return Language::indonesian;
  if (code == "en") return Language::english;
  return std::nullopt;
}

constexpr Language other_language(Language language) {
  return language == Language::english ? Language::indonesian : Language::english;
}

// Where a language's recordings lie inside the sounds folder: Indonesian at its top, each other
// language in a folder of its own, under the same asset names.
constexpr std::string_view voice_subfolder(Language language) {
  return language == Language::english ? "en" : "";
}

}  // namespace kenali
