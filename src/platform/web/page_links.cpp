// Browsers open a tab for a page only within a moment of a user's gesture, and a press counts
// as one only at certain events: a finger when it lifts (pointerup, touchend), never when it
// comes down. The game decides at the press, a frame after it; so an address it opens while a
// finger or button is still down waits on the page for that press's release, and is opened
// from inside that event. One opened after the release (a quick tap, over within the frame) is
// opened at once, still within the release's moment; one opened with nothing pressed (a
// scripted run) too, for the browser to allow or refuse.
//
// With noopener, the store's page gets no handle on this one.
#include "platform/web/page_links.h"

#include <emscripten.h>

#include <string>

namespace kenali::web {
namespace {

// The page's watch over presses lives on the page (Module.kenaliLinks). Listeners on the
// window, in the capture phase, so that they see every press before the game's canvas does.
// clang-format off
EM_JS(void, watch_presses, (), {
  const links = {pending: null, holder: null, last: null, down: new Set()};
  const open_tab = function(address) { window.open(address, "_blank", "noopener,noreferrer"); };
  const release = function() {
    if (links.pending === null) return;
    const address = links.pending;
    links.pending = null;
    links.holder = null;
    open_tab(address);
  };
  links.open = function(address) {
    if (links.down.size === 0) {
      open_tab(address);
      return;
    }
    links.pending = address;  /* a second one in the same press replaces the first */
    links.holder = links.last;
  };
  window.addEventListener("pointerdown", function(event) {
    links.down.add(event.pointerId);
    links.last = event.pointerId;
  }, true);
  const lifted = function(event) {
    links.down.delete(event.pointerId);
    if (event.pointerId === links.holder) release();
  };
  window.addEventListener("pointerup", lifted, true);
  /* A press the browser took over gives no moment to open in; tried anyway, once. */
  window.addEventListener("pointercancel", lifted, true);
  /* For a browser without pointer events; after a pointerup, nothing is left to open. */
  window.addEventListener("touchend", release, true);
  window.addEventListener("click", release, true);
  Module.kenaliLinks = links;
});

EM_JS(void, open_at_release, (const char* address), {
  Module.kenaliLinks.open(UTF8ToString(address));
});
// clang-format on

}  // namespace

PageLinks::PageLinks() { watch_presses(); }

void PageLinks::open(std::string_view address) {
  const std::string text(address);
  open_at_release(text.c_str());
}

}  // namespace kenali::web
