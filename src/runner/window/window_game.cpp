// The game in a window: the shared frame loop, sleeping between frames.
#include "runner/window/window_game.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "content/voice_lines.h"
#include "platform/headless/family_voice.h"
#include "platform/headless/family_recorder.h"
#include "platform/headless/standard_error.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/sdl_microphone.h"
#include "platform/sdl/sound_device.h"
#include "platform/sdl/url_opener.h"
#include "runner/window/first_screen_ahead.h"
#include "runner/voice_folder.h"
#include "runner/window/game_loop.h"

namespace kenali::window {

using namespace sdl;
namespace {

// Takes the game from its start-up checks to its exit status. The asset folders are tested by
// opening a listing of each, then the first screen's pictures are started before the window opens
// and collected after it. The frame loop then alternates a step with a sleep until step returns
// false. Everything that uses the window or SDL's sound is gone before SDL is shut down.
bool readable_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  if (!error) return true;
  headless::put_user_message("cannot read the assets folder '" + folder.string() + "' (" +
                             error.message() + ")");
  return false;
}

// Sleeps until the next frame is due, to the microsecond: whole milliseconds rounded up made
// frames up to a millisecond late.
void sleep_until_next(const GameLoop& loop) {
  // Zero means a frame is due already, so the loop steps again at once.
  const std::uint64_t ticks = loop.ticks_until_next();
  if (ticks == 0) return;
  // Multiplying before dividing keeps the fraction: 33,333,333 ticks at 1,000,000,000 a second
  // give 33,333 microseconds. The cap keeps a single sleep to one second.
  const std::uint64_t us =
      std::min<std::uint64_t>(ticks * 1'000'000 / loop.ticks_per_second(), 1'000'000);
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace

int run_in_window(const runner::Options& options, const std::filesystem::path& assets,
                  const std::filesystem::path& voice_folder, std::vector<runner::ScriptEvent> script, std::uint64_t seed, TraceSink* trace,
                  LanguageMemory* memory, LockMemory* lock_memory) {
  if (!readable_folder(assets / "pictures") || !readable_folder(assets / "sounds")) return 1;
  auto ahead = rasterize_first_screen(options, assets, seed);
  auto window =
      GameWindow::open({options.display_width, options.display_height, options.fullscreen}, assets);
  // Collected before the window is tested, so that the pictures can be freed when it failed to
  // open too.
  std::vector<Raster> first_pictures = ahead.get();
  const WindowSize size = window ? window->size() : WindowSize{};
  // The pictures were made for the size in the options; a window asked for at 1280 by 720 that
  // reports 2560 by 1440 pixels cannot use them.
  if (!window || size.pixel_width != options.display_width ||
      size.pixel_height != options.display_height) {
    free_rasters(first_pictures);  // made for another size
  }
  if (!window) return 1;
  int status = 0;
  {
    // The inner scope ends the loop, recorder and sound before the window closes and SDL_Quit
    // runs. The family's voice is declared first because the sound and the recorder both refer to
    // it, and so it is destroyed last.
    headless::FamilyVoice family(voice_folder, content::line_budget_seconds);
    const auto sound = open_sound(assets, options.fail_sounds, kWindowBufferSamples, &family);
    SystemAddresses addresses;
    headless::FamilyRecorder recorder(family, std::make_unique<SdlMicrophone>(),
                                      runner::keep_recording);
    GameLoop loop(*window, *sound, addresses, options, assets, std::move(script), seed, trace,
                  std::move(first_pictures), memory, lock_memory, &recorder);
    while (loop.step()) sleep_until_next(loop);
    // finish waits for the screenshots still being written, and one that failed turns the exit
    // status to 1.
    status = loop.finish() ? 0 : 1;
  }
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace kenali::window
