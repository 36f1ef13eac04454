// How long judging a take of the family's voice takes at the press that ends it (resampling,
// trimming, levelling): a take of each length, at the usual microphone rates. Prints figures.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/headless/voice_take.h"

int main() {
  using namespace kenali::headless;
  std::string load;
  std::getline(std::ifstream("/proc/loadavg"), load);
  std::printf("judging a take (load %s)\n", load.c_str());
  for (int rate : {22050, 44100, 48000}) {
    for (double seconds : {2.0, 3.1, 8.0}) {
      std::vector<float> take(static_cast<std::size_t>(seconds * rate), 0.0f);
      for (std::size_t i = rate / 2; i < take.size() && i < static_cast<std::size_t>(1.5 * rate); ++i) {
        take[i] = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * 180 * i / rate));
      }
      double best = 1e9;
      for (int run = 0; run < 5; ++run) {
        const auto began = std::chrono::steady_clock::now();
        const ProcessedTake judged = process_take(take, rate, 3.0, false);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (judged.verdict != TakeVerdict::kept) std::printf("  (not kept)\n");
        best = std::min(best, ms);
      }
      std::printf("  %5d Hz, %.1f s: %6.1f ms (best of 5)\n", rate, seconds, best);
    }
  }
}
