// The title screen's links to the store pages of the maker's other apps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/grown_ups.h"
#include "app/screen_object.h"
#include "core/picture.h"

namespace kenali::decor {

inline constexpr std::string_view kDefaultStoreBase = "https://play.google.com";
inline constexpr std::string_view kStoreDetailsPath = "/store/apps/details?id=";

// The store base address as given, when it is https with a plain host name and nothing else
// (no port, path, query, fragment, user, spaces or control characters); otherwise nullopt.
std::optional<std::string> valid_store_base(std::string_view address);

// A store icon. It opens its page when pressed; under the parents' lock, it opens the
// grown-ups' gate, and the page opens once the gate is passed.
class PromoButton final : public app::ScreenObject {
 public:
  PromoButton(int number, std::string_view picture, std::string address,
              app::GrownUps& grown_ups);
  bool tappable() const override { return true; }
  void tapped(World& world) override;
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  app::GrownUps& grown_ups_;
};

void place_promo_buttons(World& world, std::string_view store_base, app::GrownUps& grown_ups);

}  // namespace kenali::decor
