// Store pages open in a new browser tab that cannot reach back into the game's page.
#pragma once

#include "core/services.h"

namespace kenali::web {

class PageLinks final : public AddressOpener {
 public:
  void open(std::string_view address) override;
};

}  // namespace kenali::web
