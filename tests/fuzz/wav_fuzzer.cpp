// Any bytes as a recording: unreadable, or a summary that fits the file, and a playing length
// the headless sound service can use.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "platform/headless/timed_sound.h"
#include "platform/headless/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kenali-wav-fuzz-" + std::to_string(getpid()));
  static const bool made = std::filesystem::create_directories(folder) || true;
  (void)made;
  {
    std::ofstream out(folder / "sound.wav", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto summary = kenali::headless::read_wav(folder / "sound.wav");
  const auto length = kenali::headless::recordings_in(folder.string())("sound");
  if (!summary) {
    FUZZ_CHECK(!length);
    return 0;
  }
  FUZZ_CHECK(summary->channels >= 1 && summary->sample_rate >= 1);
  FUZZ_CHECK(summary->bits_per_sample == 8 || summary->bits_per_sample == 16);
  const auto frame_bytes =
      static_cast<std::size_t>(summary->channels) * static_cast<std::size_t>(summary->bits_per_sample / 8);
  FUZZ_CHECK(static_cast<std::size_t>(summary->sample_frames) * frame_bytes <= size);
  FUZZ_CHECK(std::isfinite(summary->seconds) && summary->seconds >= 0);
  FUZZ_CHECK(summary->peak >= 0 && summary->peak <= 1);
  FUZZ_CHECK(summary->sample_frames == 0 ? !length : length && *length >= 1);
  return 0;
}
