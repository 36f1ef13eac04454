// The family's own recordings of the game's lines, in a folder of one WAV file per line and
// language: <folder>/<language>/<asset>.wav. A line with no usable file there is said by the
// built-in voice.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"
#include "platform/headless/wav_file.h"

namespace kenali::headless {

inline constexpr std::string_view kFamilyRecordingExtension = ".wav";

// The longest a recording of a line may be, in seconds.
using LineBudget = std::function<double(std::string_view asset)>;

class FamilyVoice {
 public:
  // An empty folder: the family has recorded nothing.
  FamilyVoice(std::filesystem::path folder, LineBudget budget);

  const std::filesystem::path& folder() const { return folder_; }
  bool in_use() const { return !folder_.empty(); }
  std::filesystem::path file_of(Language language, std::string_view asset) const;
  double budget(std::string_view asset) const { return budget_(asset); }

  // The recording of that line, or nullptr: none, or one that cannot be used (damaged,
  // unreadable, longer than the line's budget), which is said once on standard error.
  const Recording* find(Language language, std::string_view asset);
  // Its length in frames of the game, rounded up; nullopt as for find.
  std::optional<int> frames(Language language, std::string_view asset);
  // The file of that line has changed: the next find reads it again.
  void forget(Language language, std::string_view asset);

 private:
  std::filesystem::path folder_;
  LineBudget budget_;
  std::map<std::filesystem::path, std::optional<Recording>> known_;
};

// The length of a recording in frames at 30 a second, rounded up, at least 1.
int frames_of(const Recording& recording);

}  // namespace kenali::headless
