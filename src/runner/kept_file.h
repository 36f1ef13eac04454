// The small files the game keeps for its player: read without ever blocking on something that
// is not a file, and replaced whole and atomically, so that a reader sees the old contents or
// the new, never a mixture, however many games write at once.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kenali::runner {

struct KeptFileRead {
  enum class State { read, missing, not_regular, unreadable, too_large };
  State state = State::missing;
  std::string text;  // the contents, when read
  std::string why;   // what went wrong, when neither read nor missing
};

// Reads at most largest bytes. A FIFO, a device or a folder in the file's place is refused
// unopened (or, if it appears meanwhile, right after a non-blocking open). A link is followed.
KeptFileRead read_kept_file(const std::filesystem::path& file, std::size_t largest);

// What a rewrite makes of the old contents (nullopt when there is no file yet): the new
// contents, or an error that leaves the file as it is.
struct KeptFileChange {
  std::string text;
  std::string error;
};
using KeptFileEdit = std::function<KeptFileChange(const KeptFileRead& old)>;

// Rewrites file: edit gets what the file holds now and gives what it is to hold. The new
// contents go into a file of a unique name in the same folder (made exclusively, so a link
// planted there is never followed), are synced, take the old one's name in one rename, and the
// folder is synced. Games rewriting the same file take turns, so no change is lost between the
// read and the rename. A file that is a symbolic link is written through: the link stays and
// its target is replaced, in the target's own folder. Empty on success, else what went wrong;
// the file is then as it was.
std::string rewrite_kept_file(const std::filesystem::path& file, std::size_t largest,
                              const KeptFileEdit& edit);

// The path a chain of symbolic links at file ends at (file itself when it is no link); nullopt
// for a loop or a chain too long.
std::optional<std::filesystem::path> final_target(const std::filesystem::path& file);

}  // namespace kenali::runner
