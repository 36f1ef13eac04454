// The device's Back key, drawn by the page beside the game's picture on a device that has none
// of its own (a home-screen app on an iPhone or iPad), or wherever the page's address asks for
// it. A press of it is one press of the device's Back key.
#pragma once

#include <optional>

namespace kenali::web {

class PageBackKey {
 public:
  // forced: shown (true) or not (false) whatever the device; unset: where the device has no
  // Back of its own. Call before the game's window opens: the page may keep a band beside the
  // game's picture for it, and the window takes its size from what is left.
  explicit PageBackKey(std::optional<bool> forced);
  // Gone from the page, with its band.
  ~PageBackKey();
  PageBackKey(const PageBackKey&) = delete;
  PageBackKey& operator=(const PageBackKey&) = delete;

  // The key is not shown over the title screen, whose Back ends the game.
  void on_title_screen(bool title);
  // Presses since the last call.
  int take();

 private:
  bool title_ = true;
};

}  // namespace kenali::web
