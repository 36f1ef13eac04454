// An output stream whose every line becomes one console.log call on the page, with nothing
// else in it: how the page writes its trace.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace kenali::web {

class ConsoleLines final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  std::string line_;
};

// One line on the console, as it is.
void console_log(const std::string& line);

}  // namespace kenali::web
