// Frame times in the real window over a scripted session: the share of frames later than 34 ms
// after the one before, the worst frame, and the CPU each frame takes.
//   kenali_frame_times [--seconds N] [--assets DIR] [--print-script]
// The session (60 s by default; --seconds 600 for ten minutes) goes round a one-minute cycle:
// title, main menu and category menu (the confetti screens), the music explore screen with a
// picture tapped every two seconds, the presentation, the quiz answered every two seconds, and
// Back up to the title. --print-script prints the script instead, for `kenali --headless`.
// Also: the frames that change the screen (a tap or Back to the new screen's first frame
// painted), and the peak resident memory. Needs a display (Xvfb). Prints figures; asserts
// nothing.
//
// A frame is one turn of the window loop that ran the game: each such turn asks once whether
// the window is minimized (SDL_GetWindowFlags, defined here over the shared library's) before
// painting, and that call is timed. Its CPU is the main thread's between two such calls.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner/window/window_game.h"
#include "runner/asset_folder.h"
#include "runner/script.h"

namespace {

struct Mark {
  double wall_ms;
  double cpu_ms;         // the main thread's
  double turn_ms;        // when the loop's turn that ran the frame began (its first event poll)
  double shown_ms = 0;   // when the frame was shown, if it was painted
};

std::vector<Mark> marks;
std::thread::id main_thread;
double turn_began = -1;  // -1: the turn has not begun yet

double now_ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

extern "C" Uint32 SDL_GetWindowFlags(SDL_Window* window) {
  static const auto real =
      reinterpret_cast<Uint32 (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GetWindowFlags"));
  if (std::this_thread::get_id() == main_thread) {
    const double now = now_ms(CLOCK_MONOTONIC);
    marks.push_back({now, now_ms(CLOCK_THREAD_CPUTIME_ID), turn_began < 0 ? now : turn_began});
    turn_began = -1;
  }
  return real(window);
}

// A turn of the loop begins by polling events.
extern "C" int SDL_PollEvent(SDL_Event* event) {
  static const auto real = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
  if (turn_began < 0 && std::this_thread::get_id() == main_thread) {
    turn_began = now_ms(CLOCK_MONOTONIC);
  }
  return real(event);
}

namespace {

void shown() {
  if (std::this_thread::get_id() == main_thread && !marks.empty() && marks.back().shown_ms == 0) {
    marks.back().shown_ms = now_ms(CLOCK_MONOTONIC);
  }
}

}  // namespace

// The frame is shown whole, or only the parts that changed.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real =
      reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  real(renderer);
  shown();
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects,
                                            int count) {
  static const auto real = reinterpret_cast<int (*)(SDL_Window*, const SDL_Rect*, int)>(
      dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  const int result = real(window, rects, count);
  shown();
  return result;
}

namespace {

using namespace kenali;

constexpr int kFps = 30;
constexpr int kCycle = 60 * kFps;
constexpr double kLate = 34;      // ms: later than a frame period and a little
constexpr double kDropped = 50;   // ms: half a frame late or more
constexpr double kStalled = 700;  // ms

// The frames of the cycle in which a tap or Back changes the screen.
constexpr int kScreenChanges[] = {300, 450, 600, 900, 930, 1290, 1320, 1650, 1700, 1750};

// Where the cycle is at a frame of it.
const char* phase_at(int frame_in_cycle) {
  if (frame_in_cycle < 600) return "confetti screens";
  if (frame_in_cycle < 900) return "explore";
  if (frame_in_cycle < 1290) return "presentation";
  if (frame_in_cycle < 1650) return "quiz";
  return "confetti screens";
}

std::string session_script(int frames) {
  static const char* const items[] = {"biola",    "drum",     "guitar_akustik", "guitar_elektrik",
                                      "harpa",    "keyboard", "piano",          "saxophone",
                                      "seruling", "tamborin", "xylophone",      "terompet"};
  std::mt19937 random(3);
  std::uniform_int_distribution<int> item(0, 11);
  std::ostringstream out;
  for (int c = 0; c < frames; c += kCycle) {
    auto at = [&](int offset, const std::string& what) {
      out << c + offset << ' ' << what << '\n';
    };
    for (int f = 60; f < 300; f += 60) at(f, "tap title_frame");
    at(300, "tap start_button");
    at(450, "tap category_button:musik");
    at(600, "tap mode_button:manual");
    for (int f = 660; f < 900; f += 60)
      at(f, std::string("tap explore_item:") + items[item(random)]);
    at(900, "back");
    at(930, "tap mode_button:otomatis");
    at(1290, "back");
    at(1320, "tap mode_button:tebak");
    for (int f = 1380; f < 1620; f += 60) {
      at(f, std::string("tap answer_button:") + items[item(random)]);
    }
    at(1650, "back");
    at(1700, "back");
    at(1750, "back");
  }
  return out.str();
}

struct Figures {
  std::vector<double> gaps;  // ms from the frame before
  std::vector<double> cpu;   // ms of the main thread
};

double at(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

void print_row(const std::string& what, const Figures& f, double seconds) {
  const auto late = std::count_if(f.gaps.begin(), f.gaps.end(), [](double g) { return g > kLate; });
  const auto dropped =
      std::count_if(f.gaps.begin(), f.gaps.end(), [](double g) { return g > kDropped; });
  const auto stalled =
      std::count_if(f.gaps.begin(), f.gaps.end(), [](double g) { return g > kStalled; });
  double cpu = 0;
  for (double c : f.cpu) cpu += c;
  const double n = static_cast<double>(std::max<std::size_t>(1, f.gaps.size()));
  std::printf("%-18s %7zu %8.2f%% %6ld %6ld %7.1f %7.1f %7.1f %8.2f %8.2f %8.2f %7.2f%%\n",
              what.c_str(), f.gaps.size(), 100.0 * static_cast<double>(f.gaps.size() - late) / n,
              static_cast<long>(dropped), static_cast<long>(stalled), at(f.gaps, 0.5),
              at(f.gaps, 0.99), at(f.gaps, 1), cpu / n, at(f.cpu, 0.99), at(f.cpu, 1),
              seconds > 0 ? 100.0 * cpu / 1000.0 / seconds : 0);
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60;
  bool print_script = false;
  std::string assets_option;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--print-script") == 0) print_script = true;
    if (i + 1 < argc && std::strcmp(argv[i], "--seconds") == 0) {
      seconds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (i + 1 < argc && std::strcmp(argv[i], "--assets") == 0) assets_option = argv[i + 1];
  }
  const int frames = seconds * kFps;
  const std::string text = session_script(frames);
  if (print_script) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  const runner::AssetFolder assets =
      runner::find_asset_folder({assets_option, "", std::filesystem::path(argv[0])});
  if (!assets.found) {
    std::fprintf(stderr, "kenali_frame_times: no assets in %s\n", assets.looked_in.c_str());
    return 1;
  }
  std::istringstream in(text);
  runner::ParsedScript script = runner::parse_script(in);
  runner::Options options;
  options.frames = frames;

  main_thread = std::this_thread::get_id();
  marks.reserve(static_cast<std::size_t>(frames) + 1000);
  const double cpu_before = now_ms(CLOCK_PROCESS_CPUTIME_ID);
  const int status =
      window::run_in_window(options, *assets.found, {}, std::move(script.events), 1, nullptr);
  const double process_cpu = now_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_before;
  if (status != 0 || marks.size() < 2) {
    std::fprintf(stderr, "kenali_frame_times: the window did not run (status %d)\n", status);
    return 1;
  }

  // Frames are told apart by the time since the first: the loop runs 30 a second.
  Figures all;
  std::vector<std::pair<std::string, Figures>> phases;
  for (std::size_t i = 1; i < marks.size(); ++i) {
    const double gap = marks[i].wall_ms - marks[i - 1].wall_ms;
    const double cpu = marks[i].cpu_ms - marks[i - 1].cpu_ms;
    const int frame = static_cast<int>((marks[i].wall_ms - marks[0].wall_ms) * kFps / 1000.0);
    const std::string phase = phase_at(frame % kCycle);
    auto found =
        std::find_if(phases.begin(), phases.end(), [&](auto& p) { return p.first == phase; });
    if (found == phases.end()) found = phases.insert(phases.end(), {phase, {}});
    found->second.gaps.push_back(gap);
    found->second.cpu.push_back(cpu);
    all.gaps.push_back(gap);
    all.cpu.push_back(cpu);
  }
  const double wall_s = (marks.back().wall_ms - marks.front().wall_ms) / 1000.0;
  std::printf("Kenali frame times: %d s scripted session in the window, %.1f s timed\n", seconds,
              wall_s);
  std::printf("%-18s %7s %9s %6s %6s %7s %7s %7s %8s %8s %8s %8s\n", "", "frames", "<= 34 ms",
              "> 50", "> 700", "median", "99%", "worst", "CPU ms", "CPU 99%", "CPU max", "CPU");
  std::printf("%-18s %7s %9s %6s %6s %7s %7s %7s %8s %8s %8s %8s\n", "", "", "", "", "", "ms", "ms",
              "ms", "a frame", "ms", "ms", "of core");
  for (const auto& [name, figures] : phases) {
    double share = 0;
    for (double g : figures.gaps) share += g;
    print_row(name, figures, share / 1000.0);
  }
  print_row("whole session", all, wall_s);
  // A turn of the loop runs one frame, so the marks count the frames; of the three turns about a
  // change, the one that took longest from its start to its frame shown is the change's own.
  std::vector<double> changes;
  const auto showing = [](const Mark& m) { return m.shown_ms > 0 ? m.shown_ms - m.turn_ms : 0; };
  for (std::size_t c = 0; c < marks.size(); c += kCycle) {
    for (int offset : kScreenChanges) {
      double longest = -1;
      for (std::size_t i = c + offset - 1; i <= c + offset + 1 && i < marks.size(); ++i) {
        longest = std::max(longest, showing(marks[i]));
      }
      if (longest >= 0) changes.push_back(longest);
    }
  }
  std::printf("screen changes: %zu, from the turn's start to the new screen shown: median %.1f ms, "
              "90 %% %.1f ms, worst %.1f ms (a tap also waits up to a frame, 33 ms, for the turn)\n",
              changes.size(), at(changes, 0.5), at(changes, 0.9), at(changes, 1));
  std::printf("whole process (every thread): %.2f ms CPU a frame, %.2f%% of one core\n",
              process_cpu / static_cast<double>(all.gaps.size()),
              100.0 * process_cpu / 1000.0 / wall_s);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
