// Reading the settings file, and changing one of its lines.
#include "runner/settings_file.h"

#include <sstream>

#include "runner/kept_file.h"

namespace kenali::runner {
namespace {

// The same limit goes to the read in read_settings and to the rewrite in write_setting.
constexpr std::size_t kLargestFile = 4096;  // a few lines; anything larger is not ours
constexpr std::string_view kHeader = "# Kenali's settings, rewritten by the game at each change.\n";
constexpr std::string_view kLanguageKey = "language";
constexpr std::string_view kParentalLockKey = "parental-lock";

std::string damaged(const std::filesystem::path& file, const std::string& why) {
  return "the settings file " + file.string() + " is damaged (" + why + ")";
}

enum class LineKind { blank_or_comment, setting, broken };

// The '#' test comes first, so "#a=b" is a comment. Only a wholly empty line is blank: one of
// spaces has no '=' and is broken, while "=x" is a setting with an empty key.
LineKind kind_of(std::string_view line) {
  if (line.empty() || line[0] == '#') return LineKind::blank_or_comment;
  return line.find('=') == std::string_view::npos ? LineKind::broken : LineKind::setting;
}

// A NUL byte is the only thing that makes a file count as not text; other bytes pass.
bool is_text(std::string_view text) { return text.find('\0') == std::string_view::npos; }

// A closing newline adds no empty line: "a=1\nb=2" and "a=1\nb=2\n" both give two lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The new text of a file that held old (nullopt: nothing usable), with key set to value.
std::string with_setting(const std::optional<std::string>& old, std::string_view key,
                         std::string_view value) {
  const std::string own_line = std::string(key) + "=" + std::string(value);
  if (!old) return std::string(kHeader) + own_line + "\n";
  std::string text;
  bool placed = false;
  // Setting language to en in "language=id", "parental-lock=1", "language=id" gives "language=en",
  // "parental-lock=1": the first match is replaced where it stands, the second is dropped.
  for (const std::string& line : lines_of(*old)) {
    switch (kind_of(line)) {
      case LineKind::broken:
        // Here continue goes on with the next line of the file and skips the append below the
        // switch; break would keep the line.
        continue;  // what made the file damaged
      case LineKind::blank_or_comment:
        break;
      case LineKind::setting:
        // Compares the whole key up to the first '=', so a longer key that merely starts the same
        // is not taken for this one.
        if (std::string_view(line).substr(0, line.find('=')) == key) {
          if (placed) continue;
          text += own_line + "\n";
          placed = true;
          continue;
        }
        break;
    }
    // Each kept line gets its newline back, even a last one that had none, so a setting added at
    // the end cannot run on from it.
    text += line + "\n";
  }
  if (!placed) text += own_line + "\n";
  return text;
}

}  // namespace

std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home) {
  std::filesystem::path base;
  // The null test must come first, since a path cannot be built from a null pointer. An empty
  // value is not absolute either, so it falls through to home.
  if (xdg_config_home && std::filesystem::path(xdg_config_home).is_absolute()) {
    base = xdg_config_home;
  } else if (home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / "kenali" / "settings";
}

ReadSettings read_settings(const std::filesystem::path& file) {
  ReadSettings result;
  const KeptFileRead read = read_kept_file(file, kLargestFile);
  switch (read.state) {
    case KeptFileRead::State::missing:
      return result;
    case KeptFileRead::State::not_regular:
      result.problem = "the settings file " + file.string() + " is not a regular file";
      return result;
    // damaged stays false here and for a file that is not regular: the contents are not what is
    // wrong, and read_language words its warning by that flag.
    case KeptFileRead::State::unreadable:
      result.problem = "cannot read the settings file " + file.string() + " (" + read.why + ")";
      return result;
    case KeptFileRead::State::too_large:
      result.problem = damaged(file, "too large");
      result.damaged = true;
      return result;
    case KeptFileRead::State::read:
      break;
  }
  if (!is_text(read.text)) {
    result.problem = damaged(file, "not text");
    result.damaged = true;
    return result;
  }
  int number = 0;
  for (const std::string& line : lines_of(read.text)) {
    ++number;
    switch (kind_of(line)) {
      case LineKind::blank_or_comment:
        break;
      case LineKind::broken:
        result.settings.clear();
        result.problem = damaged(file, "line " + std::to_string(number) + " is not key=value");
        result.damaged = true;
        return result;
      case LineKind::setting: {
        // Split at the first '=', so "a=b=c" has the key a and the value "b=c". Spaces around
        // either part are kept.
        const std::size_t equals = line.find('=');
        result.settings.push_back({line.substr(0, equals), line.substr(equals + 1)});
        break;
      }
    }
  }
  return result;
}

std::optional<std::string> find_setting(const ReadSettings& read, std::string_view key) {
  // Later matches overwrite earlier ones. write_setting leaves a single line of the key, so the
  // two agree after a change.
  std::optional<std::string> found;
  for (const Setting& setting : read.settings) {
    if (setting.key == key) found = setting.value;
  }
  return found;
}

std::string write_setting(const std::filesystem::path& file, std::string_view key,
                          std::string_view value) {
  // An '=' in the key would move the split, a newline would make two lines, and a leading '#'
  // would turn the setting into a comment. A NUL in the value would make the whole file fail
  // is_text at the next read. The length 2 is given because a plain literal would end at its NUL.
  if (key.empty() || key.find_first_of("=\n#") != std::string_view::npos ||
      value.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) {
    return "the setting '" + std::string(key) + "' cannot be written as one key=value line";
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return "cannot make the folder " + file.parent_path().string() + ": " + error.message();
  }
  return rewrite_kept_file(file, kLargestFile, [&](const KeptFileRead& old) {
    // Old text counts only when it was read and has no NUL; otherwise with_setting gets nullopt
    // and begins with the header. Broken lines do not make it unusable, since with_setting drops
    // just those.
    const bool usable = old.state == KeptFileRead::State::read && is_text(old.text);
    return KeptFileChange{with_setting(usable ? std::optional(old.text) : std::nullopt, key, value),
                          ""};
  });
}

RememberedLanguage read_language(const std::filesystem::path& file) {
  RememberedLanguage result;
  const ReadSettings read = read_settings(file);
  if (!read.problem.empty()) {
    // Only a damaged file is replaced at the next change, so only then does the warning say that
    // switching the language again helps.
    result.warning = read.problem + (read.damaged
                                         ? "; speaking Indonesian until the language is switched"
                                           " again"
                                         : "; speaking Indonesian");
    return result;
  }
  const std::optional<std::string> code = find_setting(read, kLanguageKey);
  // A file without the line (other settings only) leaves the game's own default.
  if (!code) return result;
  const std::optional<Language> language = language_from_code(*code);
  // The file itself is well formed here, so read_settings found no problem; result.language keeps
  // its Indonesian default.
  if (!language) {
    result.warning = damaged(file, "the language is id or en, not '" + *code + "'") +
                     "; speaking Indonesian until the language is switched again";
    return result;
  }
  result.language = *language;
  return result;
}

std::string write_language(const std::filesystem::path& file, Language language) {
  return write_setting(file, kLanguageKey, language_code(language));
}

RememberedLock read_parental_lock(const std::filesystem::path& file) {
  RememberedLock result;
  const ReadSettings read = read_settings(file);
  if (!read.problem.empty()) return result;
  const std::optional<std::string> value = find_setting(read, kParentalLockKey);
  if (!value) return result;
  // Only the exact texts that write_parental_lock writes are accepted; "true" or " 1" leaves the
  // lock off with a warning.
  if (*value == "1" || *value == "0") {
    result.on = *value == "1";
  } else {
    result.warning = damaged(file, "the parental lock is 1 or 0, not '" + *value + "'") +
                     "; the parents' lock is off until it is set again";
  }
  return result;
}

std::string write_parental_lock(const std::filesystem::path& file, bool on) {
  return write_setting(file, kParentalLockKey, on ? "1" : "0");
}

// say_ may be empty, and calling an empty std::function throws, hence the test before each use.
void SettingsFile::remember(Language language) {
  const std::string problem = write_language(file_, language);
  if (!problem.empty() && say_) say_("the language is not remembered: " + problem);
}

void SettingsFile::remember_lock(bool on) {
  const std::string problem = write_parental_lock(file_, on);
  if (!problem.empty() && say_) say_("the parents' lock is not remembered: " + problem);
}

}  // namespace kenali::runner
