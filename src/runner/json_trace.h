// Writes trace events as JSON Lines.
#pragma once

#include <ostream>

#include "core/trace.h"

namespace kenali::runner {

class JsonTrace final : public TraceSink {
 public:
  explicit JsonTrace(std::ostream& out) : out_(out) {}
  void record(const TraceEvent& event) override;

 private:
  std::ostream& out_;
};

}  // namespace kenali::runner
