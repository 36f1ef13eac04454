/*
 * Finds the recording of a line by its path and remembers the answer, good or bad, in known_. A
 * missing or rejected file is stored as an empty entry, so the disk is read and the complaint made
 * only once, until forget erases the entry. frames builds on find and turns the samples into game
 * frames.
 */
#include "platform/headless/family_voice.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>

#include "core/picture.h"
#include "platform/headless/standard_error.h"

namespace kenali::headless {

FamilyVoice::FamilyVoice(std::filesystem::path folder, LineBudget budget)
    : folder_(std::move(folder)), budget_(std::move(budget)) {}

std::filesystem::path FamilyVoice::file_of(Language language, std::string_view asset) const {
  return folder_ / language_code(language) /
         (std::string(asset) + std::string(kFamilyRecordingExtension));
}

// The pointer leads into the map, whose entries stay in place as others are added. It is valid
// until forget is called for the same line.
const Recording* FamilyVoice::find(Language language, std::string_view asset) {
  if (!in_use()) return nullptr;
  const std::filesystem::path file = file_of(language, asset);
  if (auto known = known_.find(file); known != known_.end()) {
    return known->second ? &*known->second : nullptr;
  }
  std::optional<Recording> recording;
  // A failed check also goes on to read_wav, so that the trouble is reported and not taken for a
  // missing file.
  std::error_code error;
  // No file is the usual case, a line the family has not recorded: nothing to say.
  if (std::filesystem::exists(file, error) || error) {
    std::string problem;
    recording = read_wav(file, problem);
    // A recording of exactly the budget is accepted.
    if (recording && recording->seconds() > budget_(asset)) {
      char why[96];
      std::snprintf(why, sizeof why, "%.2f s, longer than the line's %.1f s",
                    recording->seconds(), budget_(asset));
      problem = why;
      recording.reset();
    }
    if (!recording) {
      put_user_message("the family's recording '" + file.string() + "' is not used (" + problem +
                       "); the built-in voice says the line");
    }
  }
  const auto& kept = known_.emplace(file, std::move(recording)).first->second;
  return kept ? &*kept : nullptr;
}

std::optional<int> FamilyVoice::frames(Language language, std::string_view asset) {
  const Recording* recording = find(language, asset);
  if (!recording) return std::nullopt;
  return frames_of(*recording);
}

void FamilyVoice::forget(Language language, std::string_view asset) {
  known_.erase(file_of(language, asset));
}

int frames_of(const Recording& recording) {
  // In whole numbers, as for the built-in recordings; the reader bounds the count far below
  // an overflow.
  const auto count = static_cast<std::int64_t>(recording.samples.size());
  // Adding the rate less one rounds up: 16001 samples at 16000 a second give (480030 + 15999) /
  // 16000 = 31 frames, not 30. No samples give 0, raised to 1 below.
  const std::int64_t frames =
      (count * kFramesPerSecond + recording.sample_rate - 1) / recording.sample_rate;
  return std::max<int>(1, static_cast<int>(frames));
}

}  // namespace kenali::headless
