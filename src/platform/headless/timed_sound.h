// A silent sound service: each sound "plays" for the length of its recording, in whole frames.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/headless/family_voice.h"

namespace kenali::headless {

// The length of a sound in frames, or nullopt when it cannot be played (missing or broken).
using SoundLengths = std::function<std::optional<int>(std::string_view asset)>;

// The same, for the recordings of a given language.
using VoicedLengths = std::function<std::optional<int>(Language language, std::string_view asset)>;

// A recording of a sound asset is the file <asset>.ogg in the sounds folder.
inline constexpr std::string_view kRecordingExtension = ".ogg";

// The length of an Ogg Vorbis recording, rounded up to whole frames at 30 per second; nullopt
// when it is missing, damaged or holds no samples.
std::optional<int> recording_frames(const std::filesystem::path& file);

// Lengths from the recordings in a folder.
SoundLengths recordings_in(std::string folder);
// Lengths from a sounds folder holding every language's recordings (see voice_subfolder).
VoicedLengths voiced_recordings_in(std::string sounds_folder);

class TimedSound final : public SoundService {
 public:
  // Every language's recordings have these lengths.
  explicit TimedSound(SoundLengths lengths, std::set<std::string, std::less<>> failing = {});
  explicit TimedSound(VoicedLengths lengths, std::set<std::string, std::less<>> failing = {});

  bool start(std::string_view asset) override;
  // Whether start would take it: not failing, and its recording is playable.
  bool can_start(std::string_view asset);
  bool is_playing(std::string_view asset) override;
  void stop_all() override;
  void advance_to(Frame frame) override;
  std::vector<std::string> take_finished() override;
  void set_language(Language language) override { language_ = language; }
  void reload(Language language, std::string_view asset) override;
  // The lines the family has recorded last as long as their recordings; family outlives this.
  void use_family_voice(FamilyVoice* family) { family_ = family; }

  std::size_t playing_count() const { return playing_.size(); }

 private:
  struct Playing {
    std::string asset;
    Frame ends;  // the first frame in which it no longer plays
  };

  VoicedLengths lengths_;
  FamilyVoice* family_ = nullptr;
  std::set<std::string, std::less<>> failing_;
  Language language_ = Language::indonesian;
  std::map<std::string, std::optional<int>, std::less<>> known_[2];  // by language
  std::vector<Playing> playing_;
  std::vector<std::string> finished_;
  Frame now_ = 0;
};

}  // namespace kenali::headless
