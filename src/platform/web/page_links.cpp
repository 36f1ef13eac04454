// window.open with noopener: the store's page gets no handle on this one. It runs within a
// frame of the tap, inside the browser's allowance for pages opened by a gesture.
#include "platform/web/page_links.h"

#include <emscripten.h>

#include <string>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, open_in_new_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener,noreferrer"); });
// clang-format on

}  // namespace

void PageLinks::open(std::string_view address) {
  const std::string text(address);
  open_in_new_tab(text.c_str());
}

}  // namespace kenali::web
