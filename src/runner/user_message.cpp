/*
 * Builds the line byte by byte, cutting the message before adding the dots.
 */
#include "runner/user_message.h"

namespace kenali::runner {

std::string user_message_line(std::string_view message) {
  constexpr std::size_t kLongest = 1000;
  std::string line = "kenali: ";
  for (char c : message.substr(0, kLongest)) {
    // Without the cast, a signed char would turn UTF-8 bytes into '?'.
    line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  }
  if (message.size() > kLongest) line += "...";
  return line;
}

}  // namespace kenali::runner
