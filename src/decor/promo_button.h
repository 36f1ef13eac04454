// The title screen's links to the store pages of the maker's other apps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/screen_object.h"
#include "core/picture.h"
#include "decor/hold_ring.h"

namespace kenali::decor {

inline constexpr std::string_view kDefaultStoreBase = "https://play.google.com";
inline constexpr std::string_view kStoreDetailsPath = "/store/apps/details?id=";

// The store base address as given, when it is https with a plain host name and nothing else
// (no port, path, query, fragment, user, spaces or control characters); otherwise nullopt.
std::optional<std::string> valid_store_base(std::string_view address);

// Under the parents' lock, an icon must be held this long before its page opens.
inline constexpr int kLockHoldFrames = 2 * kFramesPerSecond;

// A store icon. It opens its page when pressed; under the parents' lock, only once it has been
// held for kLockHoldFrames, a ring filling around it meanwhile. A shorter press, or a finger
// that slides off it, opens nothing.
class PromoButton final : public app::ScreenObject {
 public:
  PromoButton(int number, std::string_view picture, std::string address, bool locked = false);
  bool tappable() const override { return true; }
  void tapped(World& world) override;
  void let_go(World& world) override;
  const std::string& address() const { return address_; }

 protected:
  void per_frame(World& world) override;

 private:
  std::string address_;
  bool locked_;
  int held_frames_ = -1;  // -1: not being held
  HoldRing ring_;
};

void place_promo_buttons(World& world, std::string_view store_base, bool locked = false);

}  // namespace kenali::decor
