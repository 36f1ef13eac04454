// kenali_stress: random-input stress runs of the headless game, one per seed.
//   kenali_stress --assets DIR [--frames N] [--replay-dir DIR] [--every-screen] SEED...
// Prints a summary per seed. On a broken rule, a crash or a hang, prints the seed and frame;
// for a broken rule it also writes the failing game's input as a replayable script.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/screen_table.h"
#include "stress_run.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KENALI_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro and Clang through __has_feature. Both branches
// define the same value, so meeting both is no conflict.
#define KENALI_ASAN 1
#endif
#ifdef KENALI_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using namespace kenali::stress;

// Handed to run_stress and read from outside it by the crash handler, the sanitizer's callback and
// the watching thread, to say where the run stood.
Position g_position;
std::atomic<std::uint64_t> g_seed{0};

// Async-signal-safe: only write(2) and digits.
void say_where() {
  // The text is built on the stack because the heap may be unusable or locked at the time of a
  // crash. Text that does not fit is cut off.
  char line[160];
  std::size_t n = 0;
  auto put = [&](const char* text) {
    while (*text && n < sizeof line) line[n++] = *text++;
  };
  auto number = [&](std::uint64_t value) {
    char digits[24];
    int d = 0;
    // Digits come out lowest first, so 407 is stored as 7, 0, 4 and copied backwards. The do loop
    // runs at least once, so zero prints as 0; 24 places are enough for the 20 digits of the
    // largest value.
    do digits[d++] = static_cast<char>('0' + value % 10); while ((value /= 10) && d < 24);
    while (d && n < sizeof line) line[n++] = digits[--d];
  };
  put("kenali_stress: stopped at seed ");
  number(g_seed);
  put(" frame ");
  number(static_cast<std::uint64_t>(g_position.frame.load() + 1));
  put(" (game seed ");
  number(g_position.game_seed);
  put(", its frame ");
  number(static_cast<std::uint64_t>(g_position.game_frame.load() + 1));
  put(")\n");
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line, n);
}

#ifndef KENALI_ASAN
void on_crash(int signal) {
  say_where();
  // With the default action restored, raising the signal again ends the process by that same
  // signal, so the caller sees a crash and not an ordinary exit. With this handler still in place
  // it would be entered again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
#endif

// A frame that does not finish within this long is a hang.
constexpr auto kLongestFrame = std::chrono::seconds(60);

// Starts a thread that looks at the frame number once a second for as long as the process lives;
// it is detached because it never returns.
void watch_for_hangs() {
  std::thread([] {
    std::int64_t last = -1;
    auto since = std::chrono::steady_clock::now();
    while (true) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const std::int64_t now_frame = g_position.frame;
      const auto now = std::chrono::steady_clock::now();
      // Any change counts as progress, not just a rise, so a number that starts again from a lower
      // value does not look like a hang.
      if (now_frame != last) {
        last = now_frame;
        since = now;
      } else if (now - since > kLongestFrame) {
        std::fputs("kenali_stress: a frame has not finished for 60 seconds: the game hangs\n",
                   stderr);
        say_where();
        // Leaves without running destructors or flushing stdio, which could wait on the stuck main
        // thread. Status 3 sets a hang apart from a failed seed (1) and wrong usage (2).
        _exit(3);
      }
    }
  }).detach();
}

template <typename Number>
bool parse(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: an empty text, 12x, a value too large for the type, or -1
  // for an unsigned type is refused.
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

int usage() {
  std::fputs("usage: kenali_stress --assets DIR [--frames N] [--replay-dir DIR] [--every-screen] "
             "SEED...\n", stderr);
  return 2;
}

// The last lines of a script that ends with a newline.
std::string last_lines(const std::string& text, int lines) {
  std::size_t at = text.size();
  // Steps back one line per turn. For two lines of a, b, c, each ended by a newline, at goes from
  // 6 to 4 to 2, and the text from b on is returned. The test for at > 1 keeps at - 2 from
  // wrapping below zero.
  for (int i = 0; i < lines && at > 1; ++i) {
    // The search begins before the newline that ends the current line, or it would find that one
    // again.
    const auto newline = text.rfind('\n', at - 2);
    if (newline == std::string::npos) return text;
    at = newline + 1;
  }
  return text.substr(at);
}

// A run plays several games, so two positions are given: seed and frame of the run, and seed and
// frame of the game that failed. The script and the replay command cover that last game only,
// hence the game's own seed and frame count in the command.
void report_failure(const StressOptions& options, const StressResult& result,
                    const std::filesystem::path& replay_dir) {
  std::printf("FAIL seed %llu frame %lld: %s\n", static_cast<unsigned long long>(options.seed),
              static_cast<long long>(result.frames), result.failure.c_str());
  const auto file = replay_dir / ("stress-seed" + std::to_string(options.seed) + ".script");
  std::ofstream out(file);
  // The heading lines start with # to set them apart from the input that follows.
  out << "# kenali_stress seed " << options.seed << " frame " << result.frames << ": "
      << result.failure << "\n# game " << result.games << ", game seed " << result.game_seed
      << ", its frame " << result.game_frames << "\n"
      << result.script;
  std::printf("  game %d of the run, game seed %llu, its frame %lld\n", result.games,
              static_cast<unsigned long long>(result.game_seed),
              static_cast<long long>(result.game_frames));
  std::printf("  replay: kenali --headless --assets %s --seed %llu --frames %lld --script %s "
              "--trace -\n",
              options.assets.string().c_str(), static_cast<unsigned long long>(result.game_seed),
              static_cast<long long>(result.game_frames), file.string().c_str());
  std::printf("  its last input:\n%s", last_lines(result.script, 8).c_str());
}

// The screens a child's random taps must reach, by name, that were not: every screen but those
// behind the grown-ups' gate (the gate itself is one tap from the title).
std::string unreached(const StressResult& result) {
  std::string names;
  for (const auto& screen : kenali::app::screen_table()) {
    // The gate is exempted from the exemption: it must be reached, while the other screens marked
    // for grown-ups need not be.
    const bool behind_gate = screen.grown_ups && screen.kind != kenali::app::ScreenKind::gate;
    if (!behind_gate && !result.visited.contains(std::string(screen.id))) {
      // Each name brings its own leading space, so the caller prints the list straight after a
      // colon, and an empty result means nothing was missed.
      names += " " + std::string(screen.id);
    }
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  StressOptions options;
  std::filesystem::path replay_dir = std::filesystem::current_path();
  bool every_screen = false;
  std::vector<std::uint64_t> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option given last without its value matches none of the branches that need one, is then
    // tried as a seed, and so ends in the usage text.
    const bool has_value = i + 1 < argc;
    if (arg == "--assets" && has_value) {
      options.assets = argv[++i];
    } else if (arg == "--frames" && has_value) {
      if (!parse(argv[++i], options.frames) || options.frames < 1) return usage();
    } else if (arg == "--replay-dir" && has_value) {
      replay_dir = argv[++i];
    } else if (arg == "--every-screen") {
      every_screen = true;
    } else if (std::uint64_t seed = 0; parse(arg, seed)) {
      // Seeds may stand between options. They run in the order given, and a repeated seed runs
      // again.
      seeds.push_back(seed);
    } else {
      return usage();
    }
  }
  if (options.assets.empty() || seeds.empty()) return usage();

#ifdef KENALI_ASAN
  // The sanitizers catch crashes themselves, with a better report.
  __sanitizer_set_death_callback(say_where);
#else
  // SIGABRT is among them so that a failed assertion or an uncaught exception also reports its
  // seed and frame.
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(signal, on_crash);
#endif
  watch_for_hangs();

  int failed = 0;
  for (std::uint64_t seed : seeds) {
    options.seed = seed;
    // Set before the run starts, so that a crash or hang inside it is reported under the right
    // seed.
    g_seed = seed;
    const auto began = std::chrono::steady_clock::now();
    const StressResult result = run_stress(options, &g_position);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("seed %llu: %lld frames in %.2f s, %d games, %lld presses, %lld sounds, "
                "%zu of %zu screens\n  frames and most instances per kind of screen:",
                static_cast<unsigned long long>(seed), static_cast<long long>(result.frames),
                seconds, result.games, static_cast<long long>(result.presses),
                static_cast<long long>(result.sounds_started), result.visited.size(),
                kenali::app::screen_table().size());
    for (std::size_t kind = 0; kind < result.peaks.size(); ++kind) {
      std::printf(" %s %zu/%zu;",
                  std::string(kind_name(static_cast<kenali::app::ScreenKind>(kind))).c_str(),
                  result.frames_on[kind], result.peaks[kind]);
    }
    // How often random taps open the grown-ups' gate, and how often they get through it.
    using kenali::app::ScreenKind;
    // Passing the gate is not counted as such; it is read from how often the parents' corner
    // started.
    std::printf("\n  gate opened %zu times, passed %zu times\n",
                result.starts[static_cast<std::size_t>(ScreenKind::gate)],
                result.starts[static_cast<std::size_t>(ScreenKind::parents_corner)]);
    // A broken rule takes precedence over unreached screens, so a seed is counted as failed at
    // most once.
    if (!result.failure.empty()) {
      report_failure(options, result, replay_dir);
      ++failed;
    } else if (every_screen && !unreached(result).empty()) {
      std::printf("FAIL seed %llu: these screens were never reached:%s\n",
                  static_cast<unsigned long long>(seed), unreached(result).c_str());
      ++failed;
    }
    // When stdout is a pipe or a file it is buffered in blocks; without this flush, a crash or
    // hang under a later seed would lose the summaries already printed.
    std::fflush(stdout);
  }
  return failed ? 1 : 0;
}
