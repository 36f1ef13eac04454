// Tap-to-sound time in the real window: the game's own window loop and SDL_mixer, with mouse
// presses pushed into SDL's event queue at known moments on the music explore screen.
//   kenali_tap_to_sound [--taps N] [--samples FILE] [--assets DIR]
// Each press is timed from the moment it enters SDL's queue (when SDL stamps it) to
// Mix_PlayChannel returning and to the end of the first audio callback that mixes the sound;
// the audio buffer's length (its sample frames over the rate) is added on top, since a mixed
// buffer is heard only once the device has played the one before it. Needs a display (Xvfb)
// and an audio driver that runs at real time: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null.
// Prints figures; asserts nothing.
//
// The benchmark watches the game through the two SDL_mixer calls it makes, defined here: the
// program's own definitions win over the shared library's, which they then call.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/layout.h"
#include "runner/window/window_game.h"
#include "runner/asset_folder.h"

namespace {

// What the mixer has done with the press in flight.
enum State : int { idle, pressed, played, mixed };

std::atomic<int> state{idle};
std::atomic<Uint64> played_at{0};
std::atomic<Uint64> mixed_at{0};
std::atomic<int> buffer_frames{0};
std::atomic<int> rate{0};
std::string driver = "?";  // written before the presses begin

// Runs on the audio thread after every buffer is mixed.
void after_mix(void*, Uint8*, int) {
  if (state.load() == played) {
    mixed_at = SDL_GetPerformanceCounter();
    state = mixed;
  }
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                                   const char* device, int allowed_changes) {
  static const auto open =
      real<int (*)(int, Uint16, int, int, const char*, int)>("Mix_OpenAudioDevice");
  const int result = open(frequency, format, channels, chunksize, device, allowed_changes);
  if (result == 0) {
    int obtained = 0;
    Mix_QuerySpec(&obtained, nullptr, nullptr);
    rate = obtained;
    buffer_frames = chunksize;
    if (const char* name = SDL_GetCurrentAudioDriver()) driver = name;
    Mix_SetPostMix(after_mix, nullptr);
  }
  return result;
}

extern "C" int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  static const auto play = real<int (*)(int, Mix_Chunk*, int)>("Mix_PlayChannel");
  // Held across the call, so no callback can come between the sound starting and its mark.
  SDL_LockAudio();
  const int result = play(channel, chunk, loops);
  int expected = pressed;
  if (result >= 0 && state.compare_exchange_strong(expected, played)) {
    played_at = SDL_GetPerformanceCounter();
  }
  SDL_UnlockAudio();
  return result;
}

namespace {

using namespace kenali;

struct Sample {
  double press_ms;  // since the first press
  double play_ms;   // press to Mix_PlayChannel returning
  double mix_ms;    // press to the end of the first callback that mixed it
};

double ms_between(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void push_button(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = 1;
  event.button.which = 0;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

// Presses the explore screen's pictures at random moments, 1.5 to 2.5 s apart, so the presses
// fall at every point of the frame and of the audio buffer; then closes the window.
void press_pictures(int taps, std::vector<Sample>& samples, int& missed) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> gap_ms(1500, 2500);
  std::uniform_int_distribution<std::size_t> picture(0, app::kItemGrid.size() - 1);
  // The script reaches the explore screen at frame 91; this leaves time to settle there.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  Uint64 first = 0;
  for (int i = 0; i < taps; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms(random)));
    const app::Spot spot = app::kItemGrid[picture(random)];
    state = pressed;
    const Uint64 press = SDL_GetPerformanceCounter();
    if (first == 0) first = press;
    push_button(SDL_MOUSEBUTTONDOWN, static_cast<int>(spot.x), static_cast<int>(spot.y));
    push_button(SDL_MOUSEBUTTONUP, static_cast<int>(spot.x), static_cast<int>(spot.y));
    const Uint64 give_up = press + SDL_GetPerformanceFrequency();
    while (state.load() != mixed && SDL_GetPerformanceCounter() < give_up) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (state.load() == mixed) {
      samples.push_back(
          {ms_between(first, press), ms_between(press, played_at), ms_between(press, mixed_at)});
    } else {
      ++missed;
    }
    state = idle;
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

double at(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

void print_row(const char* what, const std::vector<double>& values, double goal) {
  const auto under =
      std::count_if(values.begin(), values.end(), [&](double v) { return v < goal; });
  std::printf("%-44s %7.1f %7.1f %7.1f %7.1f %8.1f%%\n", what, at(values, 0), at(values, 0.5),
              at(values, 0.9), at(values, 1),
              100.0 * static_cast<double>(under) / static_cast<double>(values.size()));
}

}  // namespace

int main(int argc, char** argv) {
  int taps = 100;
  std::string samples_file;
  std::string assets_option;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--taps") == 0) taps = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--samples") == 0) samples_file = argv[i + 1];
    if (std::strcmp(argv[i], "--assets") == 0) assets_option = argv[i + 1];
  }
  const runner::AssetFolder assets =
      runner::find_asset_folder({assets_option, "", std::filesystem::path(argv[0])});
  if (!assets.found) {
    std::fprintf(stderr, "kenali_tap_to_sound: no assets in %s\n", assets.looked_in.c_str());
    return 1;
  }

  runner::Options options;
  options.frames = 30 * (10 + 3 * taps);  // a bound only: the presses end the run
  std::vector<runner::ScriptEvent> script;
  for (const auto& [frame, object] : {std::pair<Frame, const char*>{30, "start_button"},
                                      {60, "category_button:musik"},
                                      {90, "mode_button:manual"}}) {
    script.push_back({frame, runner::ScriptEvent::Kind::tap_object, object});
  }

  std::vector<Sample> samples;
  int missed = 0;
  std::thread presser(press_pictures, taps, std::ref(samples), std::ref(missed));
  const int status = window::run_in_window(options, *assets.found, {}, std::move(script), 1, nullptr);
  presser.join();
  if (status != 0 || samples.empty()) {
    std::fprintf(stderr, "kenali_tap_to_sound: no sound was heard (status %d, %d presses lost)\n",
                 status, missed);
    return 1;
  }

  const double buffer_ms = rate ? 1000.0 * buffer_frames / rate : 0;
  if (!samples_file.empty()) {
    if (FILE* out = std::fopen(samples_file.c_str(), "a")) {
      for (const Sample& s : samples) {
        std::fprintf(out, "%.3f %.3f %.3f\n", s.press_ms, s.mix_ms, buffer_ms);
      }
      std::fclose(out);
    }
  }
  std::vector<double> play, mix, heard_play, heard_mix;
  for (const Sample& s : samples) {
    play.push_back(s.play_ms);
    mix.push_back(s.mix_ms);
    heard_play.push_back(s.play_ms + buffer_ms);
    heard_mix.push_back(s.mix_ms + buffer_ms);
  }
  std::printf(
      "Kenali tap-to-sound: %zu presses on the music explore screen (%d lost), sound driver %s, "
      "buffer %d frames at %d Hz = %.1f ms\n",
      samples.size(), missed, driver.c_str(), buffer_frames.load(), rate.load(), buffer_ms);
  std::printf("%-44s %7s %7s %7s %7s %9s\n", "ms from the press", "best", "median", "90%", "worst",
              "< 45 ms");
  print_row("to Mix_PlayChannel returning", play, 45);
  print_row("to the first callback mixing it", mix, 45);
  print_row("to Mix_PlayChannel, plus the buffer", heard_play, 45);
  print_row("to the first callback, plus the buffer", heard_mix, 45);
  return 0;
}
