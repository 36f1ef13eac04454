// The family's recordings: plain 16-bit PCM WAV files, read with every size checked, and
// written at the game's rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kenali::headless {

// One channel of 16-bit samples at a rate.
struct Recording {
  int sample_rate = 0;
  std::vector<std::int16_t> samples;

  double seconds() const {
    return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0;
  }
};

// A file larger than this is no recording of one line (a minute at 48 kHz, in stereo).
inline constexpr std::size_t kLargestWav = 48000 * 2 * 2 * 60;
inline constexpr int kLowestWavRate = 8000;
inline constexpr int kHighestWavRate = 192000;

// The samples of a RIFF WAVE file holding 16-bit PCM in one or two channels (two are mixed to
// one), at 8 to 192 kHz; nullopt with the reason in problem when it is anything else, damaged
// or cut short.
std::optional<Recording> parse_wav(std::span<const std::uint8_t> bytes, std::string& problem);

// The same, from a file; a missing file is a problem too ("no such file").
std::optional<Recording> read_wav(const std::filesystem::path& file, std::string& problem);

// The whole file of a recording, in one channel.
std::vector<std::uint8_t> wav_bytes(const Recording& recording);

}  // namespace kenali::headless
