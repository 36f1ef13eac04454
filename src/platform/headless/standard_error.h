// Messages for the person who started the game, on standard error.
#pragma once

#include <string_view>

namespace kenali::headless {

// The message as one "kenali: " line (core/user_message.h), whatever it quotes.
void put_user_message(std::string_view message);

}  // namespace kenali::headless
