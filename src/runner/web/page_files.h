// The game's files as the page downloads them (packaging/web/load.js.in): how far a category
// has come, and which one the child waits for.
#pragma once

#include "runner/window/category_wait.h"

namespace kenali::web {

class PageFiles final : public window::ArrivingFiles {
 public:
  double share_in(std::string_view category, Language language) override;
  void wanted(std::string_view category, Language language) override;
};

}  // namespace kenali::web
