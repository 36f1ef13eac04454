// The command line: what to run, with which input and which outputs.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "core/services.h"

namespace kenali::runner {

struct Screenshot {
  Frame frame;
  std::string file;
};

struct Options {
  bool headless = false;
  std::optional<Frame> frames;
  std::string script;  // "-" is standard input
  std::string trace;   // "-" is standard output
  std::optional<std::uint64_t> seed;
  std::set<std::string, std::less<>> fail_sounds;
  int display_width = 1280;
  int display_height = 800;
  std::vector<Screenshot> screenshots;
  std::string store_base;
  // The store icons open the grown-ups' gate. Unset: the remembered choice in a window, else off.
  std::optional<bool> parental_lock;
  std::string assets;                // empty: look in the usual places
  std::optional<Language> language;  // unset: the remembered choice in a window, else Indonesian
  std::string voice_dir;  // the family's recordings; empty: the user's own folder, in a window
  bool fullscreen = false;
  bool help = false;
  bool version = false;
};

// The largest display asked for: what the largest real screens have (8K, either way up). A
// larger one would only make every frame slow.
inline constexpr int kLargestDisplaySide = 7680;
inline constexpr long long kLargestDisplayPixels = 7680LL * 4320;

struct ParsedOptions {
  Options options;
  std::string error;  // empty on success
};

// store_base_setting, parental_lock_setting, language_setting, voice_dir_setting: the
// environment's settings, or null; each is read only where no option says otherwise. Every
// value given is checked, and of an option given twice the last counts. With --help or
// --version there is never an error.
ParsedOptions parse_options(const std::vector<std::string_view>& args,
                            const char* store_base_setting,
                            const char* parental_lock_setting = nullptr,
                            const char* language_setting = nullptr,
                            const char* voice_dir_setting = nullptr);

// The parents' lock setting: 1, true, yes or on, and 0, false, no or off, in any case.
std::optional<bool> switch_from_text(std::string_view text);

std::string help_text();

inline constexpr std::string_view kStoreBaseVariable = "KENALI_STORE_BASE";
inline constexpr std::string_view kAssetsVariable = "KENALI_ASSETS";
inline constexpr std::string_view kParentalLockVariable = "KENALI_PARENTAL_LOCK";
inline constexpr std::string_view kLanguageVariable = "KENALI_LANGUAGE";
inline constexpr std::string_view kVoiceDirVariable = "KENALI_VOICE_DIR";

}  // namespace kenali::runner
