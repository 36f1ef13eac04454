// Reading and atomically replacing the player's small files.
#include "runner/kept_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace kenali::runner {
namespace {

namespace fs = std::filesystem;

constexpr int kLongestLinkChain = 40;  // as the kernel allows

std::string error_text(int number) { return std::strerror(number); }

// Closes its descriptor when it goes; -1 is none.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

KeptFileRead failed(KeptFileRead::State state, std::string why) {
  KeptFileRead result;
  result.state = state;
  result.why = std::move(why);
  return result;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A name no other writer uses: the file's own, hidden, with a random tail.
std::string unique_name(const std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string unique = "." + name + "-";
  for (int i = 0; i < 10; ++i) unique.push_back(kLetters[pick(device)]);
  return unique;
}

}  // namespace

KeptFileRead read_kept_file(const fs::path& file, std::size_t largest) {
  struct stat info {};
  // Looked at before it is opened: opening a FIFO for reading waits for a writer.
  if (::stat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return failed(KeptFileRead::State::unreadable, error_text(errno));
  }
  if (!S_ISREG(info.st_mode)) return failed(KeptFileRead::State::not_regular, "not a file");
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return {};
    return failed(KeptFileRead::State::unreadable, error_text(errno));
  }
  // Something else may have taken the name between the look and the open.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return failed(KeptFileRead::State::not_regular, "not a file");
  }
  KeptFileRead result;
  result.state = KeptFileRead::State::read;
  std::string buffer(largest + 1, '\0');
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(KeptFileRead::State::unreadable, error_text(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > largest) return failed(KeptFileRead::State::too_large, "too large");
  buffer.resize(got);
  result.text = std::move(buffer);
  return result;
}

std::optional<fs::path> final_target(const fs::path& file) {
  fs::path at = file;
  for (int hop = 0; hop <= kLongestLinkChain; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error)) || error) return at;
    fs::path target = fs::read_symlink(at, error);
    if (error) return at;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return std::nullopt;
}

std::string rewrite_kept_file(const fs::path& file, std::size_t largest, const KeptFileEdit& edit) {
  const std::optional<fs::path> target = final_target(file);
  if (!target) return file.string() + " is a chain of links that never ends in a file";
  const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
  const std::string name = target->filename().string();

  const Descriptor folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_fd.valid()) return "cannot open the folder " + folder.string() + ": " + error_text(errno);
  // Writers take turns from the read to the rename; the lock goes with the descriptor. Where
  // the folder cannot be locked, each rewrite is still whole, only a change may be lost.
  while (::flock(folder_fd.get(), LOCK_EX) != 0 && errno == EINTR) {
  }

  const KeptFileRead old = read_kept_file(*target, largest);
  if (old.state == KeptFileRead::State::not_regular) {
    return target->string() + " is not a regular file, so it is left alone";
  }
  if (old.state == KeptFileRead::State::unreadable) {
    return "cannot read " + target->string() + " (" + old.why + "), so it is left as it is";
  }
  const KeptFileChange change = edit(old);
  if (!change.error.empty()) return change.error;

  // A rewrite keeps the permissions someone gave the file.
  struct stat old_info {};
  const bool had_file = ::fstatat(folder_fd.get(), name.c_str(), &old_info, 0) == 0;

  std::string temporary;
  int made = -1;
  for (int attempt = 0; attempt < 100 && made < 0; ++attempt) {
    temporary = unique_name(name);
    made = ::openat(folder_fd.get(), temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0 && errno != EEXIST) break;
  }
  const Descriptor fd(made);
  if (!fd.valid()) {
    return "cannot make a new file in " + folder.string() + ": " + error_text(errno);
  }
  if (had_file) ::fchmod(fd.get(), old_info.st_mode & 07777);
  // On disk before the rename, so that the name never stands for a file still being written.
  const bool complete = write_all(fd.get(), change.text) && ::fsync(fd.get()) == 0;
  const int write_error = errno;
  if (!complete) {
    ::unlinkat(folder_fd.get(), temporary.c_str(), 0);
    return "cannot write " + (folder / temporary).string() + ": " + error_text(write_error);
  }
  if (::renameat(folder_fd.get(), temporary.c_str(), folder_fd.get(), name.c_str()) != 0) {
    const int rename_error = errno;
    ::unlinkat(folder_fd.get(), temporary.c_str(), 0);
    return "cannot replace " + target->string() + ": " + error_text(rename_error);
  }
  // The rename itself is kept only once the folder is on disk.
  ::fsync(folder_fd.get());
  return "";
}

}  // namespace kenali::runner
