// Store pages open in the system's own handler (the browser or the store app).
#pragma once

#include "core/services.h"

namespace kenali::sdl {

class SystemAddresses final : public AddressOpener {
 public:
  // SDL hands the address to the platform's opener directly, never through a shell.
  void open(std::string_view address) override;
};

}  // namespace kenali::sdl
