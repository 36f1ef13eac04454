// Builds each screen's objects from the screen table and the layout tables.
#pragma once

#include <memory>
#include <string>

#include "app/grown_ups.h"
#include "core/world.h"

namespace kenali::screens {

class GameScreens final : public ScreenSet {
 public:
  // store_base: the checked scheme and host the store links are made from; parental_lock: the
  // store icons open the grown-ups' gate rather than their pages, until the corner says not.
  explicit GameScreens(std::string store_base, bool parental_lock = false)
      : store_base_(std::move(store_base)),
        grown_ups_(std::make_unique<app::GrownUps>(parental_lock)) {}
  bool has(std::string_view screen) const override;
  void populate(World& world, std::string_view screen) const override;

  // Whether the parents' lock is on now (the corner may have changed it).
  bool parental_lock() const { return grown_ups_->store_lock(); }

 private:
  std::string store_base_;
  // Kept from one screen to the next; the screens change it, not the set.
  std::unique_ptr<app::GrownUps> grown_ups_;
};

}  // namespace kenali::screens
