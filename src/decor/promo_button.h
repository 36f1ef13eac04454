// The title screen's links to the store pages of the maker's other apps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/screen_object.h"

namespace kenali::decor {

inline constexpr std::string_view kDefaultStoreBase = "https://play.google.com";
inline constexpr std::string_view kStoreDetailsPath = "/store/apps/details?id=";

// The store base address as given, when it is https with a plain host name and nothing else
// (no port, path, query, fragment, user, spaces or control characters); otherwise nullopt.
std::optional<std::string> valid_store_base(std::string_view address);

class PromoButton final : public app::ScreenObject {
 public:
  PromoButton(int number, std::string_view picture, std::string address);
  bool tappable() const override { return true; }
  void tapped(World& world) override { world.open_address(address_); }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
};

void place_promo_buttons(World& world, std::string_view store_base);

}  // namespace kenali::decor
