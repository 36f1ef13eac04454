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
#include <utility>
#include <vector>

#include "core/services.h"
#include "platform/headless/timed_sound.h"
#include "platform/sdl/sound_ahead.h"

namespace kenali::sdl {

inline constexpr int kWindowBufferSamples = 256;  // about 12 ms, so a tap is heard at once

// The decoded sounds kept, in seconds of sound at the device's format. A category menu's
// neighbours need the most: its twelve names and its quiz's twelve questions with benar and
// salah, 32 to 41 s in Indonesian, at most 33 s in English; the menu itself says nothing, and a
// mode screen's neighbours (its menu) nothing more. 60 s keeps all of them with the sounds
// still playing, and some of the screens left before. At 22,050 Hz mono 16-bit that is
// 2.5 MiB.
inline constexpr double kSoundSecondsKept = 60;

class MixerSound final : public SoundService, public SoundStore {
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
  // Loads the coming screen's sounds, which are kept while it is shown, and frees the least
  // recently used of the others, but those playing, while more than the budget is held.
  void prepare(const std::vector<std::string_view>& assets) override;
  // With ahead, prepare() decodes nothing: the screen's sounds wait for the work ahead
  // (take_waiting) or for the moment they play, so that a screen with many sounds starts at
  // once on a slow device. They are the screen's own either way.
  void set_prepare_ahead(bool ahead) { prepare_ahead_ = ahead; }
  std::vector<std::string> take_waiting() override { return std::exchange(waiting_, {}); }
  bool has_waiting() const override { return !waiting_.empty(); }

  void keep_ahead(const std::vector<std::string>& assets) override;
  // Quiet: a sound that cannot be decoded is reported when a screen gets it ready.
  Got get_ready(std::string_view asset) override;

  // The bytes of decoded sound held, and the most to hold (kSoundSecondsKept unless set); the
  // screen's own sounds and those playing are kept even beyond it.
  std::size_t bytes() const override { return bytes_; }
  void set_budget(std::size_t bytes) { budget_ = bytes; }
  std::size_t loaded_count() const { return chunks_.size(); }
  bool is_loaded(Language language, std::string_view asset) const;

 private:
  struct Loaded {
    std::string asset;
    Mix_Chunk* chunk = nullptr;  // null: it cannot be played
    int frames = 0;
    std::uint64_t used = 0;  // the count of uses when it was last used
  };

  MixerSound(std::filesystem::path sounds_folder, std::set<std::string, std::less<>> failing,
             PlayChannel play, headless::FamilyVoice* family);
  std::filesystem::path built_in_file(Language language, std::string_view asset) const;
  // The file that plays for that line: the family's recording where there is a usable one.
  std::filesystem::path file_that_plays(Language language, std::string_view asset);
  const Loaded& load(Language language, std::string_view asset);
  // Decodes the family's recording of that line; null chunk when there is none or it fails.
  Loaded decode_family(Language language, std::string_view asset, bool quiet);
  const Loaded& keep(const std::filesystem::path& file, Loaded loaded);
  void forget(std::map<std::filesystem::path, Loaded>::iterator found);
  // Frees the least recently used until room more bytes fit the budget, never one playing or
  // the screen's own, nor, for a sound got ready ahead, one wanted ahead. For a sound ahead
  // (all_or_nothing) nothing is freed unless that makes the room; false then.
  bool make_room(std::size_t room, bool all_or_nothing);
  bool kept_now(const std::filesystem::path& file, const Loaded& loaded, bool for_ahead);
  bool on_the_device(const Mix_Chunk* chunk) const;

  std::filesystem::path folder_;
  PlayChannel play_;
  headless::FamilyVoice* family_;  // the family's recordings, played in place of the built-in
  Language language_ = Language::indonesian;
  std::map<std::filesystem::path, Loaded> chunks_;  // by file, built-in or the family's
  std::set<std::filesystem::path> screens_own_;     // the files of the last prepare
  std::set<std::filesystem::path> wanted_ahead_;
  bool prepare_ahead_ = false;
  std::vector<std::string> waiting_;  // prepared, not decoded yet
  std::size_t bytes_ = 0;
  std::size_t budget_ = 0;
  std::uint64_t uses_ = 0;
  headless::TimedSound clock_;
};

}  // namespace kenali::sdl
