// Resuming counts as a gesture's work only in the events browsers accept for it: a finger
// lifted (touchend, pointerup), a mouse press or click, a key; touchstart does not count. The
// listeners stay, since a phone may suspend the page's sound again when it goes to the
// background, and the next tap then resumes it.
#include "platform/web/sound_unlock.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, resume_audio_on_gesture, (), {
  const resume = function() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== "running") context.resume();
  };
  ["touchend", "pointerup", "mousedown", "click", "keydown"].forEach(function(name) {
    window.addEventListener(name, resume, true);
  });
});
// clang-format on

}  // namespace

void unlock_sound_on_first_gesture() { resume_audio_on_gesture(); }

}  // namespace kenali::web
