/*
 * Records one channel of float samples through SDL's capture queue. open() starts the device
 * without a callback, so SDL gathers samples by itself until take() drains them into the caller's
 * vector. A nonzero device_ marks the microphone as open: take() and close() do nothing without
 * it, and close() pairs with the audio subsystem's start in open().
 */
#include "platform/sdl/sdl_microphone.h"

#include "platform/headless/standard_error.h"
#include "platform/headless/voice_take.h"

namespace kenali::sdl {

bool SdlMicrophone::open() {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    headless::put_user_message(std::string("no microphone (") + SDL_GetError() + ")");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = headless::kGameRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // The device's own rate is taken as it is; the take is brought to the game's rate after.
  device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    headless::put_user_message(std::string("no microphone (") + SDL_GetError() + ")");
    // close() does nothing while device_ is 0, so the subsystem is given back here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlMicrophone::take(std::vector<float>& out) {
  if (device_ == 0) return;
  float block[2048];
  for (;;) {
    const Uint32 got = SDL_DequeueAudio(device_, block, sizeof block);
    if (got == 0) break;
    out.insert(out.end(), block, block + got / sizeof(float));
  }
}

void SdlMicrophone::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace kenali::sdl
