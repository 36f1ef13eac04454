// Eight hours of game time on each kind of screen, each in its own process, printing after the
// first minute, at four hours and at the end: live instances, heap in use, resident memory and
// its peak. Flat figures mean nothing accumulates.
//   kenali_soak ASSETS [FRAMES]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_game.h"
#include "heap_counter.h"

namespace {

using namespace kenali;

// VmRSS and VmHWM from /proc/self/status, in KiB.
long status_kib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

void print_figures(const char* when, bench::BenchGame& game, std::size_t most_instances) {
  const bench::HeapUse heap = bench::heap_in_use();
  std::printf("  %-6s frame %7lld: %4zu instances (most so far %4zu), heap %7zu B in %5zu blocks, "
              "RSS %6ld KiB, peak RSS %6ld KiB\n",
              when, static_cast<long long>(game.world().frame()), game.world().live_instances(),
              most_instances, heap.bytes, heap.blocks, status_kib("VmRSS"), status_kib("VmHWM"));
}

int soak(const std::filesystem::path& assets, const bench::ScreenChoice& choice,
         std::int64_t frames) {
  bench::BenchGame game(assets);
  if (!game.enter(choice)) return 1;
  std::size_t most = 0;
  const Frame start = game.world().frame() + 60 * 30;
  const Frame end = game.world().frame() + frames;
  const Frame middle = start + (end - start) / 60 * 30;  // at the same point of the burst cycle
  std::printf("%s (%s):\n", std::string(choice.name).c_str(), std::string(choice.screen).c_str());
  while (game.world().frame() < end) {
    game.run_frame();
    most = std::max(most, game.world().live_instances());
    if (game.world().frame() == start) print_figures("start", game, most);
    if (game.world().frame() == middle) print_figures("middle", game, most);
    if (game.world().screen() != choice.screen) {
      std::printf("  left the screen in frame %lld\n", static_cast<long long>(game.world().frame()));
      return 1;
    }
  }
  print_figures("end", game, most);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: kenali_soak ASSETS [FRAMES]\n", stderr);
    return 2;
  }
  const std::int64_t frames = argc > 2 ? std::atoll(argv[2]) : bench::kEightHours;
  int failed = 0;
  for (const bench::ScreenChoice& choice : bench::kScreens) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      const int status = soak(argv[1], choice, frames);
      std::fflush(stdout);
      _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed ? 1 : 0;
}
