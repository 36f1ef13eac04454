// While SDL looks for a sound device, ALSA's library prints its own complaints on standard
// error; the game says in one line of its own that there is no device. This silences ALSA for
// as long as it lives, where there is an ALSA library at all.
#pragma once

namespace kenali::sdl {

class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  void* library_ = nullptr;
  void* set_handler_ = nullptr;
};

}  // namespace kenali::sdl
