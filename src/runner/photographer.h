// Saves what the world shows now as a PNG file.
#pragma once

#include <string>

#include "core/world.h"

namespace kenali::runner {

class Photographer {
 public:
  virtual ~Photographer() = default;
  // False, with a message on standard error, when the file could not be written.
  virtual bool save(const World& world, const std::string& file) = 0;
};

}  // namespace kenali::runner
