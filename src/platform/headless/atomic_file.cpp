#include "platform/headless/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace kenali::headless {
namespace {

std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A name nobody else is writing under: O_EXCL refuses one that exists, and a few tries pass a
// leftover of an earlier crash.
int open_new(const std::filesystem::path& file, std::filesystem::path& name) {
  static std::random_device device;
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = file;
    name += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(device() % 1000000);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string write_file_atomically(const std::filesystem::path& file,
                                  std::span<const unsigned char> bytes) {
  std::filesystem::path next;
  const int fd = open_new(file, next);
  if (fd < 0) return reason("cannot create a new file");
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  std::string problem;
  if (written != bytes.size()) problem = reason("cannot write");
  // On disk before the rename, so that the name never points at a file still being written.
  else if (::fsync(fd) != 0) problem = reason("cannot write");
  if (::close(fd) != 0 && problem.empty()) problem = reason("cannot write");
  if (problem.empty() && ::rename(next.c_str(), file.c_str()) != 0) problem = reason("cannot rename");
  if (!problem.empty()) {
    ::unlink(next.c_str());
    return problem;
  }
  // The rename itself is on disk once the folder is.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

}  // namespace kenali::headless
