// Time to the first frame and peak memory of the game binary: runs a command that stops after
// frame 1 (e.g. `kenali --headless --frames 1`) a number of times, and prints the wall time
// from start to exit and the peak resident memory.
//   kenali_startup RUNS COMMAND [ARGS...]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: kenali_startup RUNS COMMAND [ARGS...]\n", stderr);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<double> milliseconds;
  long peak_kib = 0;
  for (int i = 0; i < runs; ++i) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", 01, 0);
    const auto began = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[2], &quiet, nullptr, argv + 2, environ) != 0) {
      std::perror(argv[2]);
      return 1;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    posix_spawn_file_actions_destroy(&quiet);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the command failed (status %d)\n", status);
      return 1;
    }
    peak_kib = std::max(peak_kib, usage.ru_maxrss);
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("from start to exit, %d runs: median %.1f ms, fastest %.1f ms, "
              "slowest %.1f ms; peak RSS %ld KiB\n",
              runs, milliseconds[milliseconds.size() / 2], milliseconds.front(),
              milliseconds.back(), peak_kib);
  return 0;
}
