// Reading and atomically rewriting the settings file.
#include "runner/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace kenali::runner {
namespace {

constexpr std::size_t kLargestFile = 4096;  // a few lines; anything larger is not ours
constexpr std::string_view kHeader = "# Kenali's settings, rewritten by the game at each change.\n";

std::string damaged(const std::filesystem::path& file, const std::string& why) {
  return "the settings file " + file.string() + " is damaged (" + why +
         "); speaking Indonesian until the language is switched again";
}

}  // namespace

std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home) {
  std::filesystem::path base;
  if (xdg_config_home && std::filesystem::path(xdg_config_home).is_absolute()) {
    base = xdg_config_home;
  } else if (home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / "kenali" / "settings";
}

std::filesystem::path new_settings_path(const std::filesystem::path& file) {
  std::filesystem::path next = file;
  next += ".new";
  return next;
}

RememberedLanguage read_language(const std::filesystem::path& file) {
  RememberedLanguage result;
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) {
    result.warning = "no settings file yet (" + file.string() + "); speaking Indonesian";
    return result;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(kLargestFile + 1, '\0');
  if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!in && !in.eof()) {
    result.warning = "cannot read the settings file " + file.string() + "; speaking Indonesian";
    return result;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kLargestFile) return {Language::indonesian, damaged(file, "too large")};

  std::optional<Language> language;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
      return {Language::indonesian,
              damaged(file, "line " + std::to_string(number) + " is not key=value")};
    }
    // Settings of later versions are left alone.
    if (line.substr(0, equals) != "language") continue;
    language = language_from_code(std::string_view(line).substr(equals + 1));
    if (!language) {
      return {Language::indonesian,
              damaged(file, "line " + std::to_string(number) + ": the language is id or en")};
    }
  }
  if (!language) return {Language::indonesian, damaged(file, "no language in it")};
  result.language = *language;
  return result;
}

std::string write_language(const std::filesystem::path& file, Language language) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error)
    return "cannot make the folder " + file.parent_path().string() + ": " + error.message();

  const std::string text =
      std::string(kHeader) + "language=" + std::string(language_code(language)) + "\n";
  const std::filesystem::path next = new_settings_path(file);
  const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write " + next.string() + ": " + std::strerror(errno);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // On disk before the rename, so that the name never points at a file still being written.
  const bool complete = written == text.size() && ::fsync(fd) == 0;
  const int saved_errno = errno;
  ::close(fd);
  if (!complete) {
    std::filesystem::remove(next, error);
    return "cannot write " + next.string() + ": " + std::strerror(saved_errno);
  }
  std::filesystem::rename(next, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(next, ignored);
    return "cannot replace " + file.string() + ": " + error.message();
  }
  return "";
}

void SettingsFile::remember(Language language) {
  const std::string problem = write_language(file_, language);
  if (!problem.empty()) {
    std::fprintf(stderr, "kenali: the language is not remembered: %s\n", problem.c_str());
  }
}

}  // namespace kenali::runner
