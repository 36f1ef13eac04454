// The listener and the count live on the page (Module.kenaliHistory), read once a frame.
#include "platform/web/history_back.h"

#include <emscripten.h>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(void, keep_history_entry, (), {
  const state = {kenali: true};
  const history_back = {backs: 0};
  history_back.listener = function(event) {
    if (event.state && event.state.kenali) return;  // forward again onto our own entry
    history_back.backs++;
    history.pushState(state, "");
  };
  if (!(history.state && history.state.kenali)) history.pushState(state, "");
  window.addEventListener("popstate", history_back.listener);
  Module.kenaliHistory = history_back;
});
// clang-format on

// clang-format off
EM_JS(int, take_history_backs, (), {
  const history_back = Module.kenaliHistory;
  if (!history_back) return 0;
  const backs = history_back.backs;
  history_back.backs = 0;
  return backs;
});
// clang-format on

// clang-format off
EM_JS(void, release_history_entry, (), {
  if (!Module.kenaliHistory) return;
  window.removeEventListener("popstate", Module.kenaliHistory.listener);
  Module.kenaliHistory = null;
});
// clang-format on

}  // namespace

HistoryBack::HistoryBack() { keep_history_entry(); }

HistoryBack::~HistoryBack() { release_history_entry(); }

int HistoryBack::take() { return take_history_backs(); }

}  // namespace kenali::web
