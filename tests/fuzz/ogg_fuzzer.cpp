// Any bytes as a recording: unreadable, or a summary that fits the file, and a playing length
// the headless sound service can use.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "platform/headless/ogg_file.h"
#include "platform/headless/timed_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kenali-ogg-fuzz-" + std::to_string(getpid()));
  static const bool made = std::filesystem::create_directories(folder) || true;
  (void)made;
  const std::filesystem::path file = folder / "sound.ogg";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto summary = kenali::headless::read_ogg(file);
  const auto length = kenali::headless::recordings_in(folder.string())("sound");
  FUZZ_CHECK(length == kenali::headless::recording_frames(file));
  if (!summary) {
    FUZZ_CHECK(!length);
    return 0;
  }
  FUZZ_CHECK(summary->channels >= 1 && summary->channels <= 255 && summary->sample_rate >= 1);
  // Each audio packet takes at least one byte and yields at most 4096 samples.
  FUZZ_CHECK(summary->sample_frames >= 0 &&
             static_cast<std::uint64_t>(summary->sample_frames) <= std::uint64_t{4096} * size);
  FUZZ_CHECK(std::isfinite(summary->seconds) && summary->seconds >= 0);
  FUZZ_CHECK(summary->sample_frames == 0 ? !length : length && *length >= 1);
  return 0;
}
