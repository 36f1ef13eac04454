// The page's microphone: the browser asks the grown-up for leave when the first take begins;
// once it is given, SDL's capture (getUserMedia underneath) listens.
#pragma once

#include "platform/sdl/sdl_microphone.h"

namespace kenali::web {

class PageMicrophone final : public sdl::SdlMicrophone {
 public:
  bool open() override;
  State state() override;
  void close() override;

 private:
  bool asking_ = false;
  bool listening_ = false;
};

// Writes the page's recordings folder back to the site's storage.
void keep_page_voice();

// The folder of the page's file system that the site's storage keeps.
inline constexpr const char* kPageVoiceFolder = "/voice";

}  // namespace kenali::web
