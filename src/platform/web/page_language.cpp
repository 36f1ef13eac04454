// localStorage's setItem replaces the entry whole, so no half-written choice is ever read.
#include "platform/web/page_language.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/web/console_lines.h"

namespace kenali::web {
namespace {

// Returns the stored text, "" when there is none, or null when the storage cannot be read
// (turned off, or a private window that refuses it).
// clang-format off
EM_JS(char*, stored_language_text, (), {
  let text;
  try {
    text = window.localStorage.getItem("kenali.language");
  } catch (e) {
    return 0;
  }
  if (text === null) text = "";
  text = String(text).slice(0, 100);
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(int, store_language_text, (const char* code), {
  try {
    window.localStorage.setItem("kenali.language", UTF8ToString(code));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

StoredLanguage read_stored_language() {
  StoredLanguage stored;
  char* text = stored_language_text();
  if (!text) {
    stored.warning = "the browser's local storage cannot be read; speaking Indonesian";
    return stored;
  }
  const std::string code(text);
  std::free(text);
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
  const std::string code(language_code(language));
  if (!store_language_text(code.c_str())) {
    console_log("kenali: the language is not remembered: the browser's local storage refuses it");
  }
}

}  // namespace kenali::web
