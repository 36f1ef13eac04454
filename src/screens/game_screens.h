// Builds each screen's objects from the screen table and the layout tables.
#pragma once

#include <string>

#include "core/world.h"

namespace kenali::screens {

class GameScreens final : public ScreenSet {
 public:
  // store_base: the checked scheme and host the store links are made from; parental_lock: the
  // store icons open only after a long press.
  explicit GameScreens(std::string store_base, bool parental_lock = false)
      : store_base_(std::move(store_base)), parental_lock_(parental_lock) {}
  bool has(std::string_view screen) const override;
  void populate(World& world, std::string_view screen) const override;

 private:
  std::string store_base_;
  bool parental_lock_;
};

}  // namespace kenali::screens
