// What the game says to the person who started it, in one line, whatever they typed.
#pragma once

#include <string>
#include <string_view>

namespace kenali {

// "kenali: " and the message, with every control and format character (U+202E that turns the
// text around, U+200B, U+FEFF and the like, which show nothing), every line separator and every
// byte that is not UTF-8 shown as '?', and a very long message cut short, never inside a
// character: nothing a user passes in can break the line, hide in it or flood the output.
std::string user_message_line(std::string_view message);

}  // namespace kenali
