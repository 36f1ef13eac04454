// Script parsing, strict and bounded: a hostile file gets one message, never a crash.
#include "runner/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "runner/number_text.h"

namespace kenali::runner {
namespace {

// Reads a script line by line into events sorted by frame. Each line is split into words: a frame,
// an action and, for some actions, an object name or a point. The first bad line ends the parse
// with a message and no events. Lines may stand in any frame order, since sorting comes last.
constexpr std::size_t kLongestLine = 1024;
constexpr std::size_t kMostEvents = 1'000'000;  // more than a press a frame for eight hours
constexpr Frame kLastFrame = 1'000'000'000'000;
constexpr double kFarthestPoint = 1e6;

// The views point into line, so they hold until parse_script clears it for the next turn; whatever
// an event keeps must be copied.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool parse_frame(std::string_view text, Frame& frame) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frame);
  return error == std::errc() && end == text.data() + text.size() && frame >= 1 &&
         frame <= kLastFrame;
}

bool parse_coordinate(std::string_view text, double& value) {
  // from_chars also reads "inf" and "nan", which are refused here.
  return read_decimal(text, value) && std::isfinite(value) && std::fabs(value) <= kFarthestPoint;
}

// Digits count as name characters, so "5 tap 300" taps an object called "300"; a point needs two
// numbers.
bool object_name(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
  });
}

}  // namespace

ParsedScript parse_script(std::istream& in) {
  ParsedScript parsed;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    parsed.events.clear();
    parsed.error = "line " + std::to_string(number) + ": " + why;
    return parsed;
  };
  while (true) {
    line.clear();
    ++number;
    char c;
    bool any = false;
    // Reading by character stops an endless line at the limit instead of first gathering it whole.
    while (in.get(c) && c != '\n') {
      any = true;
      if (line.size() >= kLongestLine) return fail("line longer than 1024 characters");
      line.push_back(c);
    }
    // A last line without a newline has set any, so it is still parsed; the next turn ends the
    // loop.
    if (!any && !in) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string_view> words = words_of(line);
    // Skipped lines have already been counted, so messages give the file's real line numbers.
    if (words.empty() || words[0].front() == '#') continue;
    ScriptEvent event;
    if (!parse_frame(words[0], event.frame)) {
      // Cut to 40 characters to keep the message short.
      return fail("a line starts with a frame number from 1 to 10^12, not '" +
                  std::string(words[0].substr(0, 40)) + "'");
    }
    const bool pointed =
        words.size() >= 2 && (words[1] == "tap" || words[1] == "press" || words[1] == "move");
    if (words.size() == 2 && words[1] == "back") {
      event.kind = ScriptEvent::Kind::back;
    } else if (words.size() == 2 && words[1] == "release") {
      event.kind = ScriptEvent::Kind::release;
    } else if (pointed && words.size() == 3) {
      if (!object_name(words[2])) return fail("'" + std::string(words[2]) + "' is no object name");
      event.kind = words[1] == "tap"     ? ScriptEvent::Kind::tap_object
                   : words[1] == "press" ? ScriptEvent::Kind::press_object
                                         : ScriptEvent::Kind::move_object;
      event.object = std::string(words[2]);
    } else if (pointed && words.size() == 4) {
      if (!parse_coordinate(words[2], event.x) || !parse_coordinate(words[3], event.y)) {
        return fail(std::string(words[1]) + " takes an object name or two coordinates in pixels");
      }
      event.kind = words[1] == "tap"     ? ScriptEvent::Kind::tap_point
                   : words[1] == "press" ? ScriptEvent::Kind::press_point
                                         : ScriptEvent::Kind::move_point;
    } else {
      return fail(
          "expected 'FRAME tap|press|move OBJECT', 'FRAME tap|press|move X Y', 'FRAME release' or "
          "'FRAME back'");
    }
    if (parsed.events.size() >= kMostEvents) return fail("more than 1,000,000 events");
    parsed.events.push_back(std::move(event));
  }
  // Stable, so events of one frame keep their script order: a press written before a release on
  // frame 10 stays before it.
  std::stable_sort(parsed.events.begin(), parsed.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return parsed;
}

}  // namespace kenali::runner
