// Reads the header and samples of a PCM WAV recording, without any audio library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kenali::headless {

struct WavSummary {
  int sample_rate = 0;
  int channels = 0;
  int bits_per_sample = 0;
  std::int64_t sample_frames = 0;  // samples per channel
  double seconds = 0;
  double peak = 0;  // largest absolute sample, 0 to 1
};

// nullopt when the file is missing, empty, truncated or not 8/16-bit PCM WAV.
std::optional<WavSummary> read_wav(const std::filesystem::path& path);

}  // namespace kenali::headless
