// Saves what the world shows now as a PNG file.
#pragma once

#include <string>

#include "core/world.h"
#include "platform/headless/quiet_services.h"

namespace kenali::runner {

class Photographer {
 public:
  virtual ~Photographer() = default;
  // The run's banner, so that photographs show it where it stands once it is shown.
  virtual void watch_banner(const headless::HeadlessBanner& /*banner*/) {}
  // False, with a message on standard error, when the file could not be written.
  virtual bool save(const World& world, const std::string& file) = 0;
};

}  // namespace kenali::runner
