// A recording is checked by the same reader as in the headless mode before the mixer gets it,
// so that a file one mode refuses the other refuses too.
#include "platform/sdl/mixer_sound.h"

#include <SDL.h>

#include <cstdio>

namespace kenali::sdl {
namespace {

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
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, buffer_samples, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kFirstChannels);
  if (!play) play = [](Mix_Chunk* chunk) { return Mix_PlayChannel(-1, chunk, 0); };
  return std::unique_ptr<MixerSound>(
      new MixerSound(std::move(sounds_folder), std::move(failing), std::move(play), family));
}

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

MixerSound::~MixerSound() {
  Mix_HaltChannel(-1);
  for (auto& [asset, loaded] : chunks_) Mix_FreeChunk(loaded.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path MixerSound::built_in_file(Language language, std::string_view asset) const {
  return folder_ / voice_subfolder(language) /
         (std::string(asset) + std::string(headless::kRecordingExtension));
}

const MixerSound::Loaded& MixerSound::load(Language language, std::string_view asset) {
  // The family's recording, checked by the same reader as in the headless mode; the mixer
  // gets it from memory, converted to the device's format.
  if (const headless::Recording* recording = family_ ? family_->find(language, asset) : nullptr) {
    const std::filesystem::path file = family_->file_of(language, asset);
    if (auto found = chunks_.find(file); found != chunks_.end()) return found->second;
    Loaded loaded{std::string(asset)};
    const std::vector<std::uint8_t> bytes = headless::wav_bytes(*recording);
    loaded.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    loaded.frames = headless::frames_of(*recording);
    if (loaded.chunk) return chunks_.emplace(file, loaded).first->second;
    std::fprintf(stderr, "kenali: cannot load the family's recording '%s' (%s)\n",
                 file.string().c_str(), Mix_GetError());
  }
  const std::filesystem::path file = built_in_file(language, asset);
  if (auto found = chunks_.find(file); found != chunks_.end()) return found->second;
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
    std::fprintf(stderr, "kenali: cannot load sound '%s' (%s)\n", std::string(asset).c_str(),
                 problem.c_str());
  }
  return chunks_.emplace(file, loaded).first->second;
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
    std::fprintf(stderr, "kenali: cannot play sound '%s' (%s)\n", std::string(asset).c_str(),
                 Mix_GetError());
    return false;
  }
  return clock_.start(asset);
}

void MixerSound::stop_all() {
  Mix_HaltChannel(-1);
  clock_.stop_all();
}

bool MixerSound::on_the_device(const Mix_Chunk* chunk) const {
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
  }
  return false;
}

void MixerSound::set_language(Language language) {
  language_ = language;
  clock_.set_language(language);
}

void MixerSound::reload(Language language, std::string_view asset) {
  clock_.reload(language, asset);
  if (!family_) return;
  // Freeing a chunk halts the channels playing it: the old take stops, as a new one comes.
  for (const auto& file : {family_->file_of(language, asset), built_in_file(language, asset)}) {
    if (auto found = chunks_.find(file); found != chunks_.end()) {
      Mix_FreeChunk(found->second.chunk);
      chunks_.erase(found);
    }
  }
  family_->forget(language, asset);
}

void MixerSound::prepare(const std::vector<std::string_view>& assets) {
  std::set<std::filesystem::path> needed;
  for (std::string_view asset : assets) {
    needed.insert(built_in_file(language_, asset));
    if (family_) needed.insert(family_->file_of(language_, asset));
  }
  std::erase_if(chunks_, [&](auto& item) {
    // Unplayable sounds stay known as such, so each is reported once.
    Mix_Chunk* chunk = item.second.chunk;
    if (!chunk || needed.contains(item.first) || is_playing(item.second.asset) ||
        on_the_device(chunk)) {
      return false;
    }
    Mix_FreeChunk(chunk);
    return true;
  });
  for (std::string_view asset : assets) load(language_, asset);
}

}  // namespace kenali::sdl
