// JSON encoding of trace events: shortest round-trip numbers, escaped strings.
#include "runner/json_trace.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "runner/number_text.h"

namespace kenali::runner {
namespace {

// Appends text as a quoted JSON string. Bytes from 0x20 up, other than the quote and the
// backslash, pass through unchanged, so UTF-8 text stays UTF-8.
void write_string(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void write_number(std::string& out, double value) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Negative zero compares equal to 0, so this assignment replaces it with the positive one.
  if (value == 0) value = 0;  // no "-0"
  append_shortest(out, value);
}

}  // namespace

// Builds one whole line before writing it: frame 7, event "tap" and a field x of 1.5 give
// {"frame":7,"event":"tap","x":1.5}. Fields keep the event's order.
void JsonTrace::record(const TraceEvent& event) {
  std::string line = "{\"frame\":" + std::to_string(event.frame) + ",\"event\":";
  write_string(line, event.event);
  for (const TraceField& field : event.fields) {
    line.push_back(',');
    write_string(line, field.name);
    line.push_back(':');
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            line += "null";
          } else if constexpr (std::is_same_v<T, bool>) {
            line += value ? "true" : "false";
          } else if constexpr (std::is_same_v<T, std::int64_t> ||
                               std::is_same_v<T, std::uint64_t>) {
            // Integers are written digit by digit and not by way of double, which could not hold
            // 9007199254740993 exactly.
            line += std::to_string(value);
          } else if constexpr (std::is_same_v<T, double>) {
            write_number(line, value);
          } else {
            write_string(line, value);
          }
        },
        field.value);
  }
  line += "}\n";
  out_ << line;
}

}  // namespace kenali::runner
