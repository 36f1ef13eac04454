// The browser's and the phone's back gesture as the game's Back: the page keeps one history
// entry of its own ahead of where it was opened, and each time the browser goes back to the
// opening entry, that is one Back press and the entry is put back.
#pragma once

namespace kenali::web {

class HistoryBack {
 public:
  HistoryBack();
  // Stops answering: the next back gesture leaves the page as usual.
  ~HistoryBack();
  HistoryBack(const HistoryBack&) = delete;
  HistoryBack& operator=(const HistoryBack&) = delete;

  // Back gestures since the last call.
  int take();
};

}  // namespace kenali::web
