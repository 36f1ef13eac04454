// The microphone through SDL's audio capture: one channel of float samples at the rate the
// device gives, gathered from SDL's queue between frames.
#pragma once

#include <SDL.h>

#include "platform/headless/family_recorder.h"

namespace kenali::sdl {

class SdlMicrophone : public headless::Microphone {
 public:
  ~SdlMicrophone() override { close(); }
  bool open() override;
  State state() override { return State::listening; }
  int rate() const override { return rate_; }
  void take(std::vector<float>& out) override;
  void close() override;

 private:
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
};

}  // namespace kenali::sdl
