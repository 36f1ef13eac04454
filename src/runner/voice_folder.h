// Where the family's recordings are: --voice-dir when given; else, for a child's own game, the
// user's data folder; else (headless and scripted runs) nowhere, so that one script always
// gives one trace.
#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runner/options.h"

namespace kenali::runner {

// $XDG_DATA_HOME/kenali/voice, or ~/.local/share/kenali/voice when XDG_DATA_HOME is unset or
// not an absolute path; nullopt when there is no home folder either. Either may be null.
std::optional<std::filesystem::path> user_voice_folder(const char* xdg_data_home,
                                                       const char* home);

struct VoiceFolder {
  std::filesystem::path folder;  // empty: no recordings
  std::string error;             // --voice-dir is not a folder: the one message to give
};

// Keeps a recording as file, made with its folder if need be, replaced whole and atomically as
// the settings file is. Empty on success, else what went wrong (the old file is then kept).
std::string keep_recording(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

VoiceFolder choose_voice_folder(const Options& options, bool own_game, const char* xdg_data_home,
                                const char* home);

}  // namespace kenali::runner
