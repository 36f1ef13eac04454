// Promo buttons and the check of the store base address.
#include "decor/promo_button.h"

#include <array>
#include <memory>

#include "app/layout.h"

namespace kenali::decor {
namespace {

// Builds the store icons and checks the base address their links start from. place_promo_buttons
// joins base, details path and package id into one address per icon, and the button keeps it until
// tapped. A tap then either opens the address or hands it to the grown-ups' gate, depending on the
// lock at that moment.
struct Promo {
  std::string_view package_id;
  std::string_view picture;
};

constexpr std::array<Promo, 4> kPromos{{
    {"com.quenvari.pebblerun", "ui/promo_pebblerun"},
    {"com.quenvari.kitebridge", "ui/promo_kitebridge"},
    {"com.quenvari.mossgarden", "ui/promo_mossgarden"},
    {"com.quenvari.harbourtide", "ui/promo_harbourtide"},
}};

bool host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// Walks the host once, counting the current label's characters. Labels hold 1 to 63 characters and
// neither start nor end with a hyphen, so "a..b", "-a.b" and "a-.b" all fail.
bool valid_host(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t label = 0;
  char previous = '.';
  for (char c : host) {
    if (!host_character(c)) return false;
    if (c == '.') {
      if (label == 0 || previous == '-') return false;
      label = 0;
    } else {
      if (label == 0 && c == '-') return false;
      if (++label > 63) return false;
    }
    previous = c;
  }
  // The loop checks a label's end only at a dot, so the last label is checked here; a trailing dot
  // leaves label at 0 and fails.
  return label > 0 && previous != '-';
}

}  // namespace

std::optional<std::string> valid_store_base(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (address.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  // The scheme matched, so the address has at least its 8 characters and this substr cannot throw.
  if (!valid_host(address.substr(kScheme.size()))) return std::nullopt;
  return std::string(address);
}

PromoButton::PromoButton(int number, std::string_view picture, std::string address,
                         app::GrownUps& grown_ups)
    : ScreenObject("promo_button", std::to_string(number),
                   {std::string(picture), app::kPromoSize, app::kPromoSize}),
      address_(std::move(address)),
      grown_ups_(grown_ups) {}

void PromoButton::tapped(World& world) {
  if (grown_ups_.store_lock()) {
    grown_ups_.gate_to_store(world, address_);
  } else {
    world.open_address(address_);
  }
}

// kPromos and app::kPromoSpots are paired by index, so a new promo needs a spot at the same
// position. grown_ups is kept by reference and must outlive the buttons.
void place_promo_buttons(World& world, std::string_view store_base, app::GrownUps& grown_ups) {
  for (std::size_t i = 0; i < kPromos.size(); ++i) {
    std::string address =
        std::string(store_base) + std::string(kStoreDetailsPath) + std::string(kPromos[i].package_id);
    world.create(std::make_unique<PromoButton>(static_cast<int>(i + 1), kPromos[i].picture,
                                               std::move(address), grown_ups),
                 app::kPromoSpots[i].x, app::kPromoSpots[i].y);
  }
}

}  // namespace kenali::decor
