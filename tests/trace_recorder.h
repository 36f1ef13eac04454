// Keeps trace events in memory, for tests to query.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/trace.h"

namespace kenali::testing {

struct Recorded {
  Frame frame;
  std::string event;
  std::string text;   // the first string field: screen, asset, object or address
  double number = 0;  // the "value" field of global events
  std::vector<std::pair<std::string, std::int64_t>> integers;  // every whole-number field

  std::optional<std::int64_t> integer(std::string_view name) const {
    for (const auto& [field, value] : integers) {
      if (field == name) return value;
    }
    return std::nullopt;
  }
};

class TraceRecorder final : public TraceSink {
 public:
  void record(const TraceEvent& event) override {
    Recorded r{event.frame, std::string(event.event), "", 0, {}};
    for (const TraceField& field : event.fields) {
      if (const auto* text = std::get_if<std::string>(&field.value); text && r.text.empty()) {
        r.text = *text;
      }
      const auto* number = std::get_if<std::int64_t>(&field.value);
      if (field.name == "value" && number) r.number = static_cast<double>(*number);
      if (number) r.integers.emplace_back(std::string(field.name), *number);
    }
    events.push_back(std::move(r));
  }

  // Events of one kind, optionally only those whose text matches.
  std::vector<Recorded> of(std::string_view event, std::string_view text = "") const {
    std::vector<Recorded> found;
    for (const Recorded& r : events) {
      if (r.event == event && (text.empty() || r.text == text)) found.push_back(r);
    }
    return found;
  }
  std::vector<std::string> texts(std::string_view event) const {
    std::vector<std::string> found;
    for (const Recorded& r : of(event)) found.push_back(r.text);
    return found;
  }
  void clear() { events.clear(); }

  std::vector<Recorded> events;
};

}  // namespace kenali::testing
