// The player's settings between runs: a small file in the user's configuration folder.
// Only the language is kept. The file is always rewritten whole, under a new name first and
// then renamed over the old one, so that a crash leaves the old file or the new one, never half.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/language.h"
#include "core/services.h"

namespace kenali::runner {

// $XDG_CONFIG_HOME/kenali/settings, or ~/.config/kenali/settings when XDG_CONFIG_HOME is unset
// or not an absolute path; nullopt when there is no home folder either. Either may be null.
std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home);

struct RememberedLanguage {
  Language language = Language::indonesian;
  std::string warning;  // why Indonesian was taken instead of a remembered choice; or empty
};

// A missing, unreadable or damaged file gives Indonesian and one warning.
RememberedLanguage read_language(const std::filesystem::path& file);

// Empty on success, else what went wrong; the old file is then left as it was.
std::string write_language(const std::filesystem::path& file, Language language);

// Remembers each switch in the file; a failure is reported on standard error, the game goes on.
class SettingsFile final : public LanguageMemory {
 public:
  explicit SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}
  void remember(Language language) override;

 private:
  std::filesystem::path file_;
};

// The temporary name the new file is written under before it replaces the old one.
std::filesystem::path new_settings_path(const std::filesystem::path& file);

}  // namespace kenali::runner
