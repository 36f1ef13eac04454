// Input scripts: one tap, press, move, release or Back press a line, at a global frame number.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "core/services.h"

namespace kenali::runner {

struct ScriptEvent {
  // A tap is a press and a release in one frame; press, move and release make longer touches.
  enum class Kind {
    tap_object,
    tap_point,
    back,
    press_object,
    press_point,
    move_object,
    move_point,
    release
  };
  Frame frame = 0;
  Kind kind = Kind::back;
  std::string object;
  double x = 0;
  double y = 0;
};

struct ParsedScript {
  std::vector<ScriptEvent> events;  // ordered by frame, lines of one frame in file order
  std::string error;                // "line N: ..." on failure
};

ParsedScript parse_script(std::istream& in);

}  // namespace kenali::runner
