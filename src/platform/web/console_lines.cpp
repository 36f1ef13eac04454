// Lines are passed whole, as UTF-8, at their newline.
#include "platform/web/console_lines.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, log_line, (const char* text), { console.log(UTF8ToString(text)); });
// clang-format on

}  // namespace

void console_log(const std::string& line) { log_line(line.c_str()); }

ConsoleLines::int_type ConsoleLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize ConsoleLines::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) {
    if (text[i] == '\n') {
      console_log(line_);
      line_.clear();
    } else {
      line_.push_back(text[i]);
    }
  }
  return count;
}

}  // namespace kenali::web
