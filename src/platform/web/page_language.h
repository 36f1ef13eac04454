// The page's memory of the language and of the parents' lock, in the browser's local storage:
// the page's own settings file. A missing entry means none was chosen yet.
#pragma once

#include <optional>
#include <string>

#include "core/language.h"
#include "core/services.h"

namespace kenali::web {

struct StoredLanguage {
  Language language = Language::indonesian;
  std::string warning;  // why Indonesian was taken instead of a stored choice; or empty
};

// An unreadable storage or a damaged entry gives Indonesian and one warning.
StoredLanguage read_stored_language();

// Keeps each switch; a storage that refuses it is reported on the console.
class PageLanguageMemory final : public LanguageMemory {
 public:
  void remember(Language language) override;
};

struct StoredLock {
  bool on = false;
  std::string warning;  // why the lock is off in spite of what is stored; or empty
};

// An unreadable storage or a damaged entry gives off and one warning.
StoredLock read_stored_lock();

// Keeps each change the parents' corner makes; a storage that refuses it is reported on the
// console.
class PageLockMemory final : public LockMemory {
 public:
  void remember_lock(bool on) override;
};

}  // namespace kenali::web
