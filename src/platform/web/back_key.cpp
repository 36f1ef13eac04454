// The key itself, its place and whether the device needs it are the page's (Module.kenaliBands,
// in bands.js); this side tells it what the game knows and collects the presses.
#include "platform/web/back_key.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, choose_back_key, (int choice), {
  if (Module.kenaliBands) Module.kenaliBands.chooseBackKey(choice);
});

EM_JS(void, back_key_on_title, (int title), {
  if (Module.kenaliBands) Module.kenaliBands.titleShowing(title !== 0);
});

EM_JS(int, take_back_key_presses, (), {
  return Module.kenaliBands ? Module.kenaliBands.takeBackPresses() : 0;
});
// clang-format on

// What the page is told: 1 shown, 0 hidden, -1 as the device needs.
int choice_of(std::optional<bool> forced) { return forced ? (*forced ? 1 : 0) : -1; }

}  // namespace

PageBackKey::PageBackKey(std::optional<bool> forced) {
  choose_back_key(choice_of(forced));
  back_key_on_title(1);
}

PageBackKey::~PageBackKey() { choose_back_key(0); }

void PageBackKey::on_title_screen(bool title) {
  if (title == title_) return;
  title_ = title;
  back_key_on_title(title ? 1 : 0);
}

int PageBackKey::take() { return take_back_key_presses(); }

}  // namespace kenali::web
