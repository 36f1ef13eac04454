// Headless frames per second on each kind of screen, and how long an eight-hour session takes
// to simulate: without a trace (a plain scripted run) and with the JSON trace written out.
//   kenali_frame_rate ASSETS [FRAMES] [--no-trace]
// --no-trace leaves out the traced column (for profiling the plain run alone).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "bench_game.h"
#include "runner/json_trace.h"

namespace {

using namespace kenali;

// Formats every line and throws it away, as writing to /dev/null would.
class Discard final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

double seconds_for(const std::filesystem::path& assets, const bench::ScreenChoice& choice,
                   std::int64_t frames, TraceSink* trace) {
  bench::BenchGame game(assets, trace);
  if (!game.enter(choice)) {
    std::fprintf(stderr, "did not reach %s\n", std::string(choice.screen).c_str());
    std::exit(1);
  }
  const auto began = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < frames; ++i) game.run_frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace

int main(int argc, char** argv) {
  bool with_trace = true;
  if (argc > 1 && std::string_view(argv[argc - 1]) == "--no-trace") {
    with_trace = false;
    --argc;
  }
  if (argc < 2) {
    std::fputs("usage: kenali_frame_rate ASSETS [FRAMES] [--no-trace]\n", stderr);
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  const std::int64_t frames = argc > 2 ? std::atoll(argv[2]) : bench::kEightHours;
  std::printf("%-14s %14s %14s %14s %14s\n", "screen", "frames/s", "8 h session", "frames/s",
              "8 h session");
  std::printf("%-14s %29s %29s\n", "", "(no trace)", "(JSON trace)");
  for (const bench::ScreenChoice& choice : bench::kScreens) {
    const double plain = seconds_for(assets, choice, frames, nullptr);
    const double scale = static_cast<double>(bench::kEightHours) / static_cast<double>(frames);
    std::printf("%-14s %14.0f %12.2f s", std::string(choice.name).c_str(),
                static_cast<double>(frames) / plain, plain * scale);
    if (with_trace) {
      Discard discard;
      std::ostream out(&discard);
      runner::JsonTrace json(out);
      const double traced = seconds_for(assets, choice, frames, &json);
      std::printf(" %14.0f %12.2f s", static_cast<double>(frames) / traced, traced * scale);
    }
    std::printf("\n");
  }
  return 0;
}
