// PCM WAV parsing: walks the RIFF chunks, so extra chunks (LIST, fact) are skipped safely.
#include "platform/headless/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kenali::headless {
namespace {

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

constexpr std::uintmax_t kLargestRecording = 64u << 20;

}  // namespace

std::optional<WavSummary> read_wav(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size < 44 || size > kLargestRecording) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  WavSummary summary;
  bool have_format = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::uint32_t length = le32(chunk + 4);
    const std::size_t body = at + 8;
    if (length > bytes.size() - body) return std::nullopt;  // truncated
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
      if (le16(chunk + 8) != 1) return std::nullopt;  // not PCM
      summary.channels = le16(chunk + 10);
      summary.sample_rate = static_cast<int>(le32(chunk + 12));
      summary.bits_per_sample = le16(chunk + 22);
      if (summary.channels < 1 || summary.sample_rate < 1 ||
          (summary.bits_per_sample != 8 && summary.bits_per_sample != 16)) {
        return std::nullopt;
      }
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return std::nullopt;
      const int frame_bytes = summary.channels * summary.bits_per_sample / 8;
      summary.sample_frames = static_cast<std::int64_t>(length / static_cast<unsigned>(frame_bytes));
      summary.seconds = static_cast<double>(summary.sample_frames) / summary.sample_rate;
      int peak = 0;
      if (summary.bits_per_sample == 16) {
        for (std::size_t i = body; i + 1 < body + length; i += 2) {
          const auto sample = static_cast<std::int16_t>(le16(bytes.data() + i));
          peak = std::max(peak, sample < 0 ? -static_cast<int>(sample) : static_cast<int>(sample));
        }
        summary.peak = peak / 32768.0;
      } else {
        for (std::size_t i = body; i < body + length; ++i) {
          peak = std::max(peak, bytes[i] > 128 ? bytes[i] - 128 : 128 - bytes[i]);
        }
        summary.peak = peak / 128.0;
      }
      return summary;
    }
    at = body + length + (length & 1u);
  }
  return std::nullopt;
}

}  // namespace kenali::headless
