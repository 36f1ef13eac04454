// What the game says to the person who started it, in one line, whatever they typed.
#pragma once

#include <string>
#include <string_view>

namespace kenali::runner {

// "kenali: " and the message, with control characters shown as '?' and a very long message
// cut short, so that nothing a user passes in can break the line or flood the output.
std::string user_message_line(std::string_view message);

}  // namespace kenali::runner
