// Browsers start a page's sound only after a gesture. The first tap, click or key press on the
// page resumes the audio output SDL opened, so that sound plays from that moment on; so does
// any later one that finds it suspended.
#pragma once

namespace kenali::web {

// Call once SDL's audio device is open.
void unlock_sound_on_first_gesture();

}  // namespace kenali::web
