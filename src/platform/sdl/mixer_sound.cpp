// A recording is checked by the same reader as in the headless mode before the mixer gets it,
// so that a file one mode refuses the other refuses too.
#include "platform/sdl/mixer_sound.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/headless/standard_error.h"

namespace kenali::sdl {
namespace {

// Plays recordings through SDL_mixer while a separate clock, fed with their lengths in frames,
// decides which still count as playing. Decoded sounds live in one map keyed by file, where a
// family recording is tried before the built-in one; bytes_ follows their total size and uses_
// stamps each use, so the oldest can be freed first. A sound enters the map through load, on
// demand, or through get_ready, ahead of need and within the budget. The lists set by prepare and
// keep_ahead shield files from being freed.
constexpr int kRate = 22050;  // the recordings' own rate and format: no conversion
constexpr int kFirstChannels = 16;
constexpr int kMoreChannels = 8;

}  // namespace

std::unique_ptr<MixerSound> MixerSound::open(std::filesystem::path sounds_folder,
                                             std::set<std::string, std::less<>> failing,
                                             std::string& error, PlayChannel play,
                                             int buffer_samples, headless::FamilyVoice* family) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No change of format is allowed, so SDL converts where the hardware runs at another one.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, buffer_samples, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kFirstChannels);
  // Channel -1 asks for the first free one, and 0 loops means the sound plays once.
  if (!play) play = [](Mix_Chunk* chunk) { return Mix_PlayChannel(-1, chunk, 0); };
  auto sound = std::unique_ptr<MixerSound>(
      new MixerSound(std::move(sounds_folder), std::move(failing), std::move(play), family));
  int rate = kRate;
  Uint16 format = AUDIO_S16SYS;
  int channels = 1;
  Mix_QuerySpec(&rate, &format, &channels);
  // Seconds turned into bytes: 60 x 22,050 x 1 channel x 2 bytes is 2,646,000.
  sound->set_budget(static_cast<std::size_t>(kSoundSecondsKept * rate * channels *
                                             (SDL_AUDIO_BITSIZE(format) / 8)));
  return sound;
}

// The clock asks for lengths through load, which uses the other members; clock_ is declared last,
// so they exist before it. The callback holds this, so the object must stay at its address.
MixerSound::MixerSound(std::filesystem::path sounds_folder,
                       std::set<std::string, std::less<>> failing, PlayChannel play,
                       headless::FamilyVoice* family)
    : folder_(std::move(sounds_folder)),
      play_(std::move(play)),
      family_(family),
      clock_(headless::VoicedLengths(
                 [this](Language language, std::string_view asset) -> std::optional<int> {
                   const Loaded& loaded = load(language, asset);
                   if (!loaded.chunk) return std::nullopt;
                   return loaded.frames;
                 }),
             std::move(failing)) {}

// Order matters: playback stops before the chunks are freed, and they are freed while the mixer is
// still open. Mix_FreeChunk accepts the null of an unplayable sound.
MixerSound::~MixerSound() {
  Mix_HaltChannel(-1);
  for (auto& [file, loaded] : chunks_) Mix_FreeChunk(loaded.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Only builds the path, which is also the key in chunks_; whether the file exists is for the
// callers to find out.
std::filesystem::path MixerSound::built_in_file(Language language, std::string_view asset) const {
  return folder_ / voice_subfolder(language) /
         (std::string(asset) + std::string(headless::kRecordingExtension));
}

MixerSound::Loaded MixerSound::decode_family(Language language, std::string_view asset,
                                              bool quiet) {
  // Checked by the same reader as in the headless mode; the mixer gets it from memory,
  // converted to the device's format.
  Loaded loaded{std::string(asset)};
  const headless::Recording* recording = family_ ? family_->find(language, asset) : nullptr;
  if (!recording) return loaded;
  const std::vector<std::uint8_t> bytes = headless::wav_bytes(*recording);
  // The mixer decodes into a buffer of its own, so bytes may go when this returns; the final 1 has
  // it close the stream.
  loaded.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  loaded.frames = headless::frames_of(*recording);
  if (!loaded.chunk && !quiet) {
    headless::put_user_message("cannot load the family's recording '" +
                               family_->file_of(language, asset).string() + "' (" +
                               Mix_GetError() + ")");
  }
  return loaded;
}

// Call this only when the file has no entry yet: a replaced entry's chunk would be neither freed
// nor taken off bytes_. The reference returned holds until that entry is forgotten.
const MixerSound::Loaded& MixerSound::keep(const std::filesystem::path& file, Loaded loaded) {
  loaded.used = ++uses_;
  if (loaded.chunk) bytes_ += loaded.chunk->alen;
  return chunks_.insert_or_assign(file, std::move(loaded)).first->second;
}

// Only the iterator passed in becomes invalid, which lets make_room go on through its list of
// others.
void MixerSound::forget(std::map<std::filesystem::path, Loaded>::iterator found) {
  // Freeing a chunk halts the channels playing it.
  if (Mix_Chunk* chunk = found->second.chunk) {
    bytes_ -= chunk->alen;
    Mix_FreeChunk(chunk);
  }
  chunks_.erase(found);
}

// A family recording that fails to decode is not kept under its file, and the built-in one is used
// instead. Nothing is freed here, so the total may pass the budget until make_room runs.
const MixerSound::Loaded& MixerSound::load(Language language, std::string_view asset) {
  if (family_ && family_->find(language, asset)) {
    const std::filesystem::path file = family_->file_of(language, asset);
    if (auto found = chunks_.find(file); found != chunks_.end()) {
      found->second.used = ++uses_;
      return found->second;
    }
    Loaded loaded = decode_family(language, asset, false);
    if (loaded.chunk) return keep(file, std::move(loaded));
  }
  const std::filesystem::path file = built_in_file(language, asset);
  if (auto found = chunks_.find(file); found != chunks_.end()) {
    found->second.used = ++uses_;
    return found->second;
  }
  Loaded loaded{std::string(asset)};
  const auto frames = headless::recording_frames(file);
  std::string problem;
  if (!frames) {
    problem = "not a complete Ogg Vorbis recording";
  } else {
    loaded.chunk = Mix_LoadWAV(file.string().c_str());
    if (!loaded.chunk) problem = Mix_GetError();
    loaded.frames = *frames;
  }
  if (!loaded.chunk) {
    headless::put_user_message("cannot load sound '" + std::string(asset) + "' (" + problem + ")");
  }
  // Unplayable sounds stay known as such, so each is reported once.
  return keep(file, std::move(loaded));
}

// An entry with a null chunk does not count, and asking leaves the order of use untouched.
bool MixerSound::is_loaded(Language language, std::string_view asset) const {
  for (const auto& file : {built_in_file(language, asset),
                           family_ ? family_->file_of(language, asset) : std::filesystem::path()}) {
    if (auto found = chunks_.find(file); found != chunks_.end() && found->second.chunk) return true;
  }
  return false;
}

bool MixerSound::start(std::string_view asset) {
  // The clock refuses failing and unplayable sounds before anything reaches the device.
  if (!clock_.can_start(asset)) return false;
  Mix_Chunk* chunk = load(language_, asset).chunk;
  int channel = play_(chunk);
  if (channel < 0) {
    // Every channel busy: the same sound may play many times over, so make room.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) + kMoreChannels);
    channel = play_(chunk);
  }
  if (channel < 0) {
    // Nobody hears it, so it has not started: nothing may wait for it or count on it.
    headless::put_user_message("cannot play sound '" + std::string(asset) + "' (" +
                               Mix_GetError() + ")");
    return false;
  }
  // The clock starts only once the device has taken the sound, so a refusal leaves no trace in it.
  return clock_.start(asset);
}

void MixerSound::stop_all() {
  Mix_HaltChannel(-1);
  clock_.stop_all();
}

// Mix_GetChunk still returns the last chunk after a channel has finished, hence the test of
// Mix_Playing. The device may lag behind the clock, and freeing a chunk it still plays would cut
// the sound off.
bool MixerSound::on_the_device(const Mix_Chunk* chunk) const {
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
  }
  return false;
}

// Both must change together, or the clock would measure one language's recording while start plays
// another's. Decoded sounds stay, and the lists of shielded files keep the old language's paths
// until they are next set.
void MixerSound::set_language(Language language) {
  language_ = language;
  clock_.set_language(language);
}

void MixerSound::reload(Language language, std::string_view asset) {
  clock_.reload(language, asset);
  if (!family_) return;
  // The old take stops, as a new one comes.
  for (const auto& file : {family_->file_of(language, asset), built_in_file(language, asset)}) {
    // Both files are dropped, since either may have been the one that played; the next load
    // decodes afresh.
    if (auto found = chunks_.find(file); found != chunks_.end()) forget(found);
  }
  family_->forget(language, asset);
}

// The clock knows a sound by its name alone, so while one plays, its recordings in other languages
// are held too.
bool MixerSound::kept_now(const std::filesystem::path& file, const Loaded& loaded,
                          bool for_ahead) {
  return screens_own_.contains(file) || (for_ahead && wanted_ahead_.contains(file)) ||
         clock_.is_playing(loaded.asset) || on_the_device(loaded.chunk);
}

bool MixerSound::make_room(std::size_t room, bool all_or_nothing) {
  std::vector<std::map<std::filesystem::path, Loaded>::iterator> free_first;
  std::size_t freeable = 0;
  for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
    // Unplayable sounds hold nothing, and stay known as such, so each is reported once.
    if (!it->second.chunk || kept_now(it->first, it->second, all_or_nothing)) continue;
    free_first.push_back(it);
    freeable += it->second.chunk->alen;
  }
  // Added on both sides because unsigned sizes would wrap if subtracted. With a budget of 100, 90
  // held and 30 wanted, 15 freeable is refused with nothing freed, while 20 is just enough.
  if (all_or_nothing && bytes_ + room > budget_ + freeable) return false;
  std::sort(free_first.begin(), free_first.end(),
            [](const auto& a, const auto& b) { return a->second.used < b->second.used; });
  for (auto it : free_first) {
    if (bytes_ + room <= budget_) break;
    forget(it);
  }
  // Can be false only for a sound not got ahead, when what must be kept already fills the budget.
  return bytes_ + room <= budget_;
}

void MixerSound::prepare(const std::vector<std::string_view>& assets) {
  // The new list is set before anything is loaded or freed, so the final make_room spares this
  // screen's sounds. Both possible files are listed, as either may turn out to play.
  screens_own_.clear();
  for (std::string_view asset : assets) {
    screens_own_.insert(built_in_file(language_, asset));
    if (family_) screens_own_.insert(family_->file_of(language_, asset));
  }
  waiting_.clear();
  for (std::string_view asset : assets) {
    if (!prepare_ahead_) {
      load(language_, asset);
    } else if (!is_loaded(language_, asset)) {
      waiting_.emplace_back(asset);
    }
  }
  make_room(0, false);
}

// Decodes nothing: the list only keeps these files from being freed for another sound got ready
// ahead. It replaces the previous list.
void MixerSound::keep_ahead(const std::vector<std::string>& assets) {
  wanted_ahead_.clear();
  for (const std::string& asset : assets) {
    wanted_ahead_.insert(built_in_file(language_, asset));
    if (family_) wanted_ahead_.insert(family_->file_of(language_, asset));
  }
}

SoundStore::Got MixerSound::get_ready(std::string_view asset) {
  // What would play: the family's recording wins where it can be played.
  std::filesystem::path file;
  Loaded loaded;
  if (family_ && family_->find(language_, asset)) {
    file = family_->file_of(language_, asset);
    if (auto found = chunks_.find(file); found != chunks_.end()) {
      found->second.used = ++uses_;
      // No check of the chunk is needed, since a family file is kept only once decoded.
      return Got::ready;
    }
    loaded = decode_family(language_, asset, true);
  }
  if (!loaded.chunk) {
    file = built_in_file(language_, asset);
    if (auto found = chunks_.find(file); found != chunks_.end()) {
      found->second.used = ++uses_;
      return found->second.chunk ? Got::ready : Got::absent;
    }
    std::error_code error;
    // Failures from here on are not kept in chunks_, so a later load tries again and reports them.
    if (!std::filesystem::is_regular_file(file, error)) return Got::absent;
    const auto frames = headless::recording_frames(file);
    if (!frames) return Got::absent;
    loaded = {std::string(asset), Mix_LoadWAV(file.string().c_str()), *frames};
    if (!loaded.chunk) return Got::absent;
  }
  // The screen's own (prepared ahead) is kept even beyond the budget, as a prepared one is.
  if (screens_own_.contains(file)) {
    // Room is made before the sound is kept, so it cannot be chosen for freeing itself. The result
    // is ignored because this sound stays either way.
    make_room(loaded.chunk->alen, false);
  } else if (!make_room(loaded.chunk->alen, true)) {
    // Not in chunks_ yet, nor counted in bytes_, so it has to be freed here by hand.
    Mix_FreeChunk(loaded.chunk);
    return Got::no_room;
  }
  keep(file, std::move(loaded));
  return Got::decoded;
}

}  // namespace kenali::sdl
