// Events the core reports as they happen; the runner writes them out as JSON Lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/services.h"

namespace kenali {

using TraceValue =
    std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string>;

struct TraceField {
  std::string_view name;
  TraceValue value;
};

struct TraceEvent {
  Frame frame = 0;
  std::string_view event;
  std::vector<TraceField> fields;
};

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void record(const TraceEvent& event) = 0;
};

}  // namespace kenali
