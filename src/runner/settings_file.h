// The player's settings between runs: a small file of key=value lines in the user's
// configuration folder. Each setting of the game owns its key; a change rewrites only that
// key's line and keeps every other line (comments, settings of other versions) as it was.
// The file is replaced whole and atomically (runner/kept_file.h).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "core/services.h"

namespace kenali::runner {

// $XDG_CONFIG_HOME/kenali/settings, or ~/.config/kenali/settings when XDG_CONFIG_HOME is unset
// or not an absolute path; nullopt when there is no home folder either. Either may be null.
std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home);

// Said when settings_path has no answer.
inline constexpr std::string_view kNoSettingsFolder =
    "neither XDG_CONFIG_HOME nor HOME is set, so there is no folder to keep settings in: a "
    "language chosen on the title screen lasts until the game ends";

struct Setting {
  std::string key;
  std::string value;
};

struct ReadSettings {
  std::vector<Setting> settings;  // the key=value lines, in file order
  std::string problem;  // why the file cannot be used (then there are no settings); or empty
  bool damaged = false;  // the problem is the file's contents, which the next change replaces
};

// A missing file is no problem: a first start has none.
ReadSettings read_settings(const std::filesystem::path& file);

// The value of the last line with that key.
std::optional<std::string> find_setting(const ReadSettings& read, std::string_view key);

// Sets key=value: the first line of that key gets the new value (later ones go), or the line
// is added at the end; every other line stays as it was, in order. A file damaged beyond its
// lines (too large, not text) is started afresh; lines that are not key=value are dropped.
// Folders are made as needed. Empty on success, else what went wrong; the file is then as it
// was. A key is a word without '=', a value one line.
std::string write_setting(const std::filesystem::path& file, std::string_view key,
                          std::string_view value);

struct RememberedLanguage {
  Language language = Language::indonesian;
  std::string warning;  // why Indonesian was taken instead of a remembered choice; or empty
};

// No file: Indonesian, silently. An unreadable or damaged file: Indonesian and one warning.
RememberedLanguage read_language(const std::filesystem::path& file);

std::string write_language(const std::filesystem::path& file, Language language);

struct RememberedLock {
  bool on = false;
  std::string warning;  // why the lock is off in spite of the file; or empty
};

// The parents' lock as the parents' corner left it (the line parental-lock=1 or 0): off when
// there is none. A damaged value gives off and one warning; a file that cannot be read at all
// gives off silently, read_language having said why.
RememberedLock read_parental_lock(const std::filesystem::path& file);

std::string write_parental_lock(const std::filesystem::path& file, bool on);

// Remembers each switch of the language and of the parents' lock in the file; a failure is
// said (one line), and the game goes on.
class SettingsFile final : public LanguageMemory, public LockMemory {
 public:
  using Say = std::function<void(const std::string&)>;
  SettingsFile(std::filesystem::path file, Say say) : file_(std::move(file)), say_(std::move(say)) {}
  void remember(Language language) override;
  void remember_lock(bool on) override;

 private:
  std::filesystem::path file_;
  Say say_;
};

}  // namespace kenali::runner
