/*
 * Chooses the folder for recordings and writes single recordings to disk. choose_voice_folder
 * tries the option first and asks user_voice_folder only for a child's own game; an empty folder
 * with an empty error means playing without recordings, which is no failure.
 */
#include "runner/voice_folder.h"

#include "platform/headless/wav_file.h"
#include "runner/kept_file.h"

namespace kenali::runner {

std::optional<std::filesystem::path> user_voice_folder(const char* xdg_data_home,
                                                       const char* home) {
  std::filesystem::path base;
  // A relative or empty value is passed over in favour of home, as settings_path does.
  if (xdg_data_home && std::filesystem::path(xdg_data_home).is_absolute()) {
    base = xdg_data_home;
  } else if (home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return std::nullopt;
  }
  return base / "kenali" / "voice";
}

std::string keep_recording(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot make the folder " + file.parent_path().string() + ": " + error.message();
  const std::string text(bytes.begin(), bytes.end());
  // The old contents are ignored: a new recording replaces them entirely.
  return rewrite_kept_file(file, headless::kLargestWav,
                           [&](const KeptFileRead&) { return KeptFileChange{text, ""}; });
}

VoiceFolder choose_voice_folder(const Options& options, bool own_game, const char* xdg_data_home,
                                const char* home) {
  if (!options.voice_dir.empty()) {
    // A folder prepared elsewhere must be there: a mistyped name would silently give the
    // built-in voice.
    std::error_code error;
    // With an error code, a failed lookup gives false instead of throwing, so it ends in the same
    // message.
    if (!std::filesystem::is_directory(options.voice_dir, error)) {
      return {{}, "--voice-dir: '" + options.voice_dir + "' is not a folder"};
    }
    return {options.voice_dir, ""};
  }
  if (!own_game) return {};
  return {user_voice_folder(xdg_data_home, home).value_or(std::filesystem::path()), ""};
}

}  // namespace kenali::runner
