// Any bytes as a script: refused with a line number and no events, or read into events that
// keep the script's bounds and read back the same when written out again.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "runner/script.h"

namespace {

using kenali::runner::ParsedScript;
using kenali::runner::ScriptEvent;

// The raw bytes come through here first, then the text that written() makes from the accepted
// events, and same() compares the two results pair by pair. Each call has its own stream, so no
// read position or error state carries over.
ParsedScript parse(const std::string& text) {
  std::istringstream in(text);
  return kenali::runner::parse_script(in);
}

// std::to_chars without a precision gives the shortest text that reads back as the same double, so
// 0.1 becomes "0.1" and same() may compare with ==. Such text is at most 24 characters long, so it
// fits the buffer. No terminating zero is written, hence the end pointer.
std::string number(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Object and point events share a verb, so "12 tap drum" and "12 tap 3 4" differ only in what
// follows it. Because same() compares kinds too, the reader has to tell the two forms apart again.
std::string written(const std::vector<ScriptEvent>& events) {
  std::string text;
  for (const ScriptEvent& e : events) {
    text += std::to_string(e.frame);
    switch (e.kind) {
      case ScriptEvent::Kind::back:
        text += " back\n";
        break;
      case ScriptEvent::Kind::tap_object:
        text += " tap " + e.object + "\n";
        break;
      case ScriptEvent::Kind::tap_point:
        text += " tap " + number(e.x) + " " + number(e.y) + "\n";
        break;
      case ScriptEvent::Kind::press_object:
        text += " press " + e.object + "\n";
        break;
      case ScriptEvent::Kind::press_point:
        text += " press " + number(e.x) + " " + number(e.y) + "\n";
        break;
      case ScriptEvent::Kind::move_object:
        text += " move " + e.object + "\n";
        break;
      case ScriptEvent::Kind::move_point:
        text += " move " + number(e.x) + " " + number(e.y) + "\n";
        break;
      case ScriptEvent::Kind::release:
        text += " release\n";
        break;
    }
  }
  return text;
}

bool same(const ScriptEvent& a, const ScriptEvent& b) {
  return a.frame == b.frame && a.kind == b.kind && a.object == b.object && a.x == b.x &&
         a.y == b.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ParsedScript parsed = parse(text);
  if (!parsed.error.empty()) {
    FUZZ_CHECK(parsed.events.empty());
    FUZZ_CHECK(parsed.error.rfind("line ", 0) == 0);
    // The prefix check above makes it sound to skip five characters. Text without digits gives 0,
    // which the range check below rejects.
    const long line = std::strtol(parsed.error.c_str() + 5, nullptr, 10);
    // Counting starts at 1 because the last line needs no newline: "a\nb" has one newline and two
    // lines.
    long lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(line >= 1 && line <= lines);
    return 0;
  }
  // Frames start at 1 and may repeat but not go back: 5, 5, 7 passes and 5, 4 fails.
  kenali::Frame previous = 1;
  for (const ScriptEvent& e : parsed.events) {
    FUZZ_CHECK(e.frame >= previous && e.frame <= 1'000'000'000'000);
    previous = e.frame;
    using Kind = ScriptEvent::Kind;
    if (e.kind == Kind::tap_point || e.kind == Kind::press_point || e.kind == Kind::move_point) {
      FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y));
      FUZZ_CHECK(std::fabs(e.x) <= 1e6 && std::fabs(e.y) <= 1e6);
    } else if (e.kind == Kind::tap_object || e.kind == Kind::press_object ||
               e.kind == Kind::move_object) {
      FUZZ_CHECK(!e.object.empty() && e.object.size() <= 1024);
    }
  }
  const ParsedScript again = parse(written(parsed.events));
  FUZZ_CHECK(again.error.empty());
  // The loop below indexes both lists with one counter, so their sizes are compared first.
  FUZZ_CHECK(again.events.size() == parsed.events.size());
  for (std::size_t i = 0; i < parsed.events.size(); ++i) {
    FUZZ_CHECK(same(again.events[i], parsed.events[i]));
  }
  return 0;
}
