// Runs frames as fast as they compute; screenshots are taken after their frame has run.
#include "runner/headless/headless_run.h"

#include <algorithm>

#include "content/voice_lines.h"
#include "platform/headless/family_recorder.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"
#include "runner/session.h"
#include "runner/voice_folder.h"

namespace kenali::runner {

int run_headless(const Options& options, const std::filesystem::path& assets,
                 const std::filesystem::path& voice_folder, std::vector<ScriptEvent> script, std::uint64_t seed, TraceSink* trace,
                 Photographer* photographer) {
  headless::TimedSound sound(headless::voiced_recordings_in((assets / "sounds").string()),
                             options.fail_sounds);
  // Declared ahead of the sound's and the recorder's use of it, since both are handed this one
  // object: a single family voice serves playing and recording.
  headless::FamilyVoice family(voice_folder, content::line_budget_seconds);
  sound.use_family_voice(&family);
  headless::SeededRandom random(seed);
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(options.display_width, options.display_height);
  if (photographer) photographer->watch_banner(banner);
  // No microphone: a take says so, and the buttons back to the built-in voice work.
  headless::FamilyRecorder recorder(family, nullptr, keep_recording);
  Services services{sound, addresses, banner, random, trace};
  services.voice_recorder = &recorder;
  Session session(options, services, std::move(script), seed);

  // Options are const here, so the sorting is done on a copy.
  std::vector<Screenshot> shots = options.screenshots;
  std::sort(shots.begin(), shots.end(),
            [](const Screenshot& a, const Screenshot& b) { return a.frame < b.frame; });
  // Index of the first screenshot not yet dealt with; it only moves forward, which is why the list
  // has to be in frame order.
  std::size_t next_shot = 0;
  int status = 0;
  while (!session.finished()) {
    session.run_frame();
    // Takes every shot due by now. With shots at frames 3, 3 and 10, the loop saves two after
    // frame 3, then waits at index 2 until frame 10.
    for (; next_shot < shots.size() && shots[next_shot].frame <= session.world().frame();
         ++next_shot) {
      // A shot whose frame has already gone by is passed over, not taken late with the wrong
      // picture; without a photographer each due shot is passed over too.
      if (shots[next_shot].frame != session.world().frame() || !photographer) continue;
      // A failed save does not stop the run: the remaining frames and shots go on, and the 1 is
      // kept for the exit status.
      if (!photographer->save(session.world(), shots[next_shot].file)) status = 1;
    }
  }
  return status;
}

}  // namespace kenali::runner
