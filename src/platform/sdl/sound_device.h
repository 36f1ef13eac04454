// The window's sound service: the audio device, or silent timed sounds when there is none.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/services.h"
#include "platform/sdl/mixer_sound.h"

namespace kenali::sdl {

// The family's recordings, when given, play in place of the built-in ones (family outlives
// the service). Without a device, says so once on standard error and plays silently for each recording's
// length, so the game behaves the same.
std::unique_ptr<SoundService> open_sound(const std::filesystem::path& assets,
                                         const std::set<std::string, std::less<>>& failing,
                                         int buffer_samples = kWindowBufferSamples,
                                         headless::FamilyVoice* family = nullptr);

}  // namespace kenali::sdl
