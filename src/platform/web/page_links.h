// Store pages open in a new browser tab that cannot reach back into the game's page, at the
// release of the press that asked for them.
#pragma once

#include "core/services.h"

namespace kenali::web {

class PageLinks final : public AddressOpener {
 public:
  // Starts watching the page's presses; one for the page.
  PageLinks();
  PageLinks(const PageLinks&) = delete;
  PageLinks& operator=(const PageLinks&) = delete;

  void open(std::string_view address) override;
};

}  // namespace kenali::web
