// Reads the length of an Ogg Vorbis recording from its container, without decoding it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kenali::headless {

struct OggSummary {
  int sample_rate = 0;
  int channels = 0;
  std::int64_t sample_frames = 0;  // samples per channel: the last page's granule position
  double seconds = 0;
};

// nullopt when the file is missing, empty, truncated, damaged (a page's checksum, order or
// stream differs) or not a single Vorbis stream with its three headers.
std::optional<OggSummary> read_ogg(const std::filesystem::path& path);

}  // namespace kenali::headless
