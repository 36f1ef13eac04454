// The first broken rule of a run; later ones are usually its consequences.
#pragma once

#include <string>

namespace kenali::stress {

class Verdict {
 public:
  void fail(std::string what) {
    if (first_.empty()) first_ = std::move(what);
  }
  bool failed() const { return !first_.empty(); }
  const std::string& first() const { return first_; }

 private:
  std::string first_;
};

}  // namespace kenali::stress
