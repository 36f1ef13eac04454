/*
 * Writes one message to standard error as a single line, closed here with its newline.
 */
#include "platform/headless/standard_error.h"

#include <cstdio>
#include <string>

#include "core/user_message.h"

namespace kenali::headless {

void put_user_message(std::string_view message) {
  std::string line = user_message_line(message);
  line.push_back('\n');
  std::fputs(line.c_str(), stderr);
}

}  // namespace kenali::headless
