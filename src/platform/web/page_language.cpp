// localStorage's setItem replaces the entry whole, so no half-written choice is ever read.
#include "platform/web/page_language.h"

#include <emscripten.h>

#include <cstdlib>

#include "core/user_message.h"
#include "platform/web/console_lines.h"

namespace kenali::web {
namespace {

// Returns the stored text, "" when there is none, or null when the storage cannot be read
// (turned off, or a private window that refuses it).
// clang-format off
EM_JS(char*, stored_text, (const char* key), {
  let text;
  try {
    // Reaching window.localStorage can itself throw where storage is turned off, so the lookup
    // sits inside the try. A missing entry does not throw: getItem gives null, which becomes ""
    // below.
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    // Becomes a null pointer in C++, which the readers tell apart from "", the mark of a missing
    // entry.
    return 0;
  }
  if (text === null) text = "";
  text = String(text).slice(0, 100);
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

// Gives 1 once stored and 0 when the browser throws, as setItem does when storage is full or
// denied; the callers turn 0 into a console message and carry on.
EM_JS(int, store_text, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

constexpr const char* kLanguageEntry = "kenali.language";
constexpr const char* kLockEntry = "kenali.parental-lock";

}  // namespace

StoredLanguage read_stored_language() {
  StoredLanguage stored;
  char* text = stored_text(kLanguageEntry);
  if (!text) {
    stored.warning = "the browser's local storage cannot be read; speaking Indonesian";
    return stored;
  }
  // Copied before the free: the buffer came from _malloc in stored_text() and is this caller's to
  // release.
  const std::string code(text);
  std::free(text);
  // No stored choice is not damage, so the default stands without a warning.
  if (code.empty()) return stored;
  if (const auto language = language_from_code(code)) {
    stored.language = *language;
  } else {
    stored.warning =
        "the stored language is damaged (not id or en); speaking Indonesian until "
        "the language is switched again";
  }
  return stored;
}

void PageLanguageMemory::remember(Language language) {
  // c_str() ends in the zero byte that UTF8ToString reads up to.
  const std::string code(language_code(language));
  if (!store_text(kLanguageEntry, code.c_str())) {
    console_log(user_message_line(
        "the language is not remembered: the browser's local storage refuses it"));
  }
}

StoredLock read_stored_lock() {
  StoredLock stored;
  char* text = stored_text(kLockEntry);
  if (!text) {
    stored.warning = "the browser's local storage cannot be read; the parents' lock is off";
    return stored;
  }
  const std::string value(text);
  std::free(text);
  if (value.empty()) return stored;
  // Compared whole: "1" turns the lock on and "0" off, both quietly, while "true" or "01" counts
  // as damaged and leaves it off with a warning.
  if (value == "1" || value == "0") {
    stored.on = value == "1";
  } else {
    stored.warning =
        "the stored parents' lock is damaged (not 1 or 0); it is off until it is set again";
  }
  return stored;
}

void PageLockMemory::remember_lock(bool on) {
  if (!store_text(kLockEntry, on ? "1" : "0")) {
    console_log(user_message_line(
        "the parents' lock is not remembered: the browser's local storage refuses it"));
  }
}

}  // namespace kenali::web
