// Writes a file whole or not at all: under a unique new name in the same folder first, on disk,
// then renamed over the old one, so that a crash or a full disk leaves the old file or the new
// one, never half of either.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace kenali::headless {

// Empty on success, else what went wrong; the old file is then left as it was. The folder
// must exist.
std::string write_file_atomically(const std::filesystem::path& file,
                                  std::span<const unsigned char> bytes);

}  // namespace kenali::headless
