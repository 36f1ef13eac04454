// Falls back to the headless service rather than failing: a game without sound is still a game.
#include "platform/sdl/sound_device.h"

#include "platform/headless/standard_error.h"
#include "platform/headless/timed_sound.h"
#include "platform/sdl/mixer_sound.h"
#include "platform/sdl/quiet_alsa.h"

namespace kenali::sdl {

std::unique_ptr<SoundService> open_sound(const std::filesystem::path& assets,
                                         const std::set<std::string, std::less<>>& failing,
                                         int buffer_samples, headless::FamilyVoice* family) {
  const std::filesystem::path folder = assets / "sounds";
  std::string error;
  // Declared outside the block so that it outlives quiet, which is gone again before the message
  // below is written.
  std::unique_ptr<MixerSound> device;
  {
    const QuietAlsa quiet;
    device = MixerSound::open(folder, failing, error, {}, buffer_samples, family);
  }
  if (device) return device;
  headless::put_user_message("no sound device (" + error + "); playing silently");
  auto silent = std::make_unique<headless::TimedSound>(
      headless::voiced_recordings_in(folder.string()), failing);
  silent->use_family_voice(family);
  return silent;
}

}  // namespace kenali::sdl
