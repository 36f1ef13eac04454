// Sounds on the audio device through SDL_mixer.
// The device plays them; whether one is still playing follows the game's clock, by the length
// of its recording in whole frames, exactly as the headless service counts it. So a window and
// a headless run of the same script and seed give the same trace, and the game never waits on
// the device's timing. A sound the device refuses to play has not started, as in the headless
// mode a sound that cannot play: nobody heard it, so nothing waits for it or counts on it.
#pragma once

#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/headless/timed_sound.h"

namespace kenali::sdl {

inline constexpr int kWindowBufferSamples = 256;  // about 12 ms, so a tap is heard at once

class MixerSound final : public SoundService {
 public:
  // Puts a chunk on a free channel: the channel, or -1 when the device refuses it.
  using PlayChannel = std::function<int(Mix_Chunk* chunk)>;

  // Opens the audio device; nullptr, with the reason in error, when there is none. The tests
  // pass a play that fails, to see a refusing device. buffer_samples: the device's buffer;
  // shorter is heard sooner after a tap, too short has gaps. The sounds folder holds every
  // language's recordings (see voice_subfolder).
  static std::unique_ptr<MixerSound> open(std::filesystem::path sounds_folder,
                                          std::set<std::string, std::less<>> failing,
                                          std::string& error, PlayChannel play = {},
                                          int buffer_samples = kWindowBufferSamples,
                                          headless::FamilyVoice* family = nullptr);
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  bool start(std::string_view asset) override;
  bool is_playing(std::string_view asset) override { return clock_.is_playing(asset); }
  void stop_all() override;
  void advance_to(Frame frame) override { clock_.advance_to(frame); }
  std::vector<std::string> take_finished() override { return clock_.take_finished(); }
  void set_language(Language language) override;
  void reload(Language language, std::string_view asset) override;
  // Loads the coming screen's sounds and frees the others that the device is not playing.
  void prepare(const std::vector<std::string_view>& assets) override;

  std::size_t loaded_count() const { return chunks_.size(); }

 private:
  struct Loaded {
    std::string asset;
    Mix_Chunk* chunk = nullptr;  // null: it cannot be played
    int frames = 0;
  };

  MixerSound(std::filesystem::path sounds_folder, std::set<std::string, std::less<>> failing,
             PlayChannel play, headless::FamilyVoice* family);
  std::filesystem::path built_in_file(Language language, std::string_view asset) const;
  const Loaded& load(Language language, std::string_view asset);
  bool on_the_device(const Mix_Chunk* chunk) const;

  std::filesystem::path folder_;
  PlayChannel play_;
  headless::FamilyVoice* family_;  // the family's recordings, played in place of the built-in
  Language language_ = Language::indonesian;
  std::map<std::filesystem::path, Loaded> chunks_;  // by file, built-in or the family's
  headless::TimedSound clock_;
};

}  // namespace kenali::sdl
