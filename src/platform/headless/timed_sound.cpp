// Timed silent sounds; a sound started in frame f lasting n frames is over in frame f + n.
#include "platform/headless/timed_sound.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/picture.h"
#include "platform/headless/ogg_file.h"

namespace kenali::headless {

// Adding the rate less one before the division rounds up: at 22050 Hz, 22050 samples last 30
// frames and 22051 last 31.
std::optional<int> recording_frames(const std::filesystem::path& file) {
  const auto recording = read_ogg(file);
  if (!recording || recording->sample_frames == 0) return std::nullopt;
  // In whole numbers, so that no rounding decides the frame a sound ends in; the reader bounds
  // the sample count by the file's size, far below an overflow.
  const std::int64_t frames =
      (recording->sample_frames * kFramesPerSecond + recording->sample_rate - 1) /
      recording->sample_rate;
  if (frames > std::numeric_limits<int>::max()) return std::nullopt;
  return std::max(1, static_cast<int>(frames));
}

SoundLengths recordings_in(std::string folder) {
  return [folder = std::move(folder)](std::string_view asset) -> std::optional<int> {
    return recording_frames(std::filesystem::path(folder) /
                            (std::string(asset) + std::string(kRecordingExtension)));
  };
}

// Both folders are worked out once, but no recording is opened until a length is asked for.
// Whatever is not English is looked up among the Indonesian recordings.
VoicedLengths voiced_recordings_in(std::string sounds_folder) {
  const std::filesystem::path root(sounds_folder);
  return [indonesian = recordings_in((root / voice_subfolder(Language::indonesian)).string()),
          english = recordings_in((root / voice_subfolder(Language::english)).string())](
             Language language, std::string_view asset) {
    return language == Language::english ? english(asset) : indonesian(asset);
  };
}

TimedSound::TimedSound(SoundLengths lengths, std::set<std::string, std::less<>> failing)
    : TimedSound(VoicedLengths([lengths = std::move(lengths)](Language, std::string_view asset) {
                   return lengths(asset);
                 }),
                 std::move(failing)) {}

TimedSound::TimedSound(VoicedLengths lengths, std::set<std::string, std::less<>> failing)
    : lengths_(std::move(lengths)), failing_(std::move(failing)) {}

// The first answer for an asset is remembered per language, "cannot be played" included, so its
// file is not read again until reload. The family's recording is asked for first, the built-in one
// only when there is none.
bool TimedSound::can_start(std::string_view asset) {
  if (failing_.contains(asset)) return false;
  auto& known_here = known_[static_cast<int>(language_)];
  auto known = known_here.find(asset);
  if (known == known_here.end()) {
    std::optional<int> length = family_ ? family_->frames(language_, asset) : std::nullopt;
    if (!length) length = lengths_(language_, asset);
    known = known_here.emplace(std::string(asset), length).first;
  }
  return known->second.has_value();
}

// The next can_start asks for the length anew. A sound already playing keeps the end it was given.
void TimedSound::reload(Language language, std::string_view asset) {
  auto& known_there = known_[static_cast<int>(language)];
  if (auto known = known_there.find(asset); known != known_there.end()) known_there.erase(known);
  if (family_) family_->forget(language, asset);
}

bool TimedSound::start(std::string_view asset) {
  if (!can_start(asset)) return false;
  // can_start has just filled this entry, so the lookup cannot miss.
  const auto& known_here = known_[static_cast<int>(language_)];
  // The same asset may play several times over, each with its own end. A length below one frame
  // counts as one.
  playing_.push_back({std::string(asset), now_ + std::max(1, *known_here.find(asset)->second)});
  return true;
}

bool TimedSound::is_playing(std::string_view asset) {
  return std::any_of(playing_.begin(), playing_.end(),
                     [&](const Playing& p) { return p.asset == asset; });
}

// Sounds stopped here are not reported as finished; those already waiting in finished_ still are.
void TimedSound::stop_all() { playing_.clear(); }

void TimedSound::advance_to(Frame frame) {
  now_ = frame;
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (it->ends <= now_) {
      // The name is copied because erase destroys the entry it belongs to. With two runs of one
      // asset ending in frames 145 and 160, only the second end is reported.
      const std::string asset = it->asset;
      it = playing_.erase(it);
      // Reported once it has stopped playing altogether.
      if (!is_playing(asset)) finished_.push_back(asset);
    } else {
      ++it;
    }
  }
}

// Emptied as it is handed over, so that each end is reported once.
std::vector<std::string> TimedSound::take_finished() { return std::exchange(finished_, {}); }

}  // namespace kenali::headless
