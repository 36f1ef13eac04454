/*
 * Opens the microphone in two steps, because the browser's answer arrives some time after the
 * question. open() only starts the asking; the caller then polls state(), which reads the page's
 * answer and starts SDL's capture at the first poll that finds it granted. close() clears both
 * flags, so the next open() asks afresh.
 */
#include "platform/web/page_microphone.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(int, ask_microphone, (), {
  return Module.kenaliAskMicrophone ? (Module.kenaliAskMicrophone() ? 1 : 0) : 0;
});
// 0 asking, 1 granted, 2 refused.
EM_JS(int, microphone_answer, (), {
  const answer = Module.kenaliMicrophone;
  return answer === "granted" ? 1 : answer === "asking" ? 0 : 2;
});
EM_JS(void, keep_voice_files, (), {
  if (Module.kenaliKeepVoice) Module.kenaliKeepVoice();
});
// clang-format on

}  // namespace

bool PageMicrophone::open() {
  close();
  asking_ = ask_microphone() != 0;
  return asking_;
}

PageMicrophone::State PageMicrophone::state() {
  if (listening_) return State::listening;
  if (!asking_) return State::refused;
  const int answer = microphone_answer();
  if (answer == 0) return State::asking;
  // The question is settled either way, so later polls return from the flags alone and a failed
  // capture is not retried until open() is called again.
  asking_ = false;
  if (answer == 2 || !SdlMicrophone::open()) return State::refused;
  listening_ = true;
  return State::listening;
}

void PageMicrophone::close() {
  asking_ = false;
  listening_ = false;
  SdlMicrophone::close();
}

void keep_page_voice() { keep_voice_files(); }

}  // namespace kenali::web
