#include "core/user_message.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kenali {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Characters that are not seen but change what is around them, or break the line: the controls
// (C0, DEL, C1), the format characters (bidirectional overrides and isolates, zero-width ones,
// the byte-order mark, the soft hyphen, interlinear annotation, tags...), and the line and
// paragraph separators.
constexpr std::array<Range, 22> kUnseen{{
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE007F},
}};

bool unseen(char32_t c) {
  for (const Range& range : kUnseen) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

struct Decoded {
  char32_t character;
  std::size_t length;
};

// One UTF-8 character at the start of text; nullopt for a byte that starts none (a stray
// continuation, an overlong or cut-short form, a surrogate, a value past U+10FFFF).
std::optional<Decoded> decode(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Decoded{c, length};
}

}  // namespace

std::string user_message_line(std::string_view message) {
  constexpr std::size_t kLongest = 1000;
  std::string line = "kenali: ";
  std::size_t at = 0;
  while (at < message.size() && at < kLongest) {
    const std::optional<Decoded> decoded = decode(message.substr(at));
    if (!decoded) {
      line.push_back('?');
      ++at;
      continue;
    }
    // A character is kept whole or not at all.
    if (at + decoded->length > kLongest) break;
    if (unseen(decoded->character)) {
      line.push_back('?');
    } else {
      line.append(message.substr(at, decoded->length));
    }
    at += decoded->length;
  }
  if (at < message.size()) line += "...";
  return line;
}

}  // namespace kenali
