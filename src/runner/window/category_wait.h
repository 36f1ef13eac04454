// In a browser the game's files come in the background after the title's, category by
// category. A press on a category whose files have not all arrived is held: a ring over its
// button fills as they come, and the press is delivered once they are in, as though the child
// had pressed then. The game itself sees nothing of the wait; another press, or Back, lets the
// held press go.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"
#include "core/renderer.h"
#include "core/world.h"

namespace kenali::window {

class ArrivingFiles {
 public:
  virtual ~ArrivingFiles() = default;
  // How much of what the category's screens need in that language has arrived, 0 to 1; 1 once
  // every file of it is in place.
  virtual double share_in(std::string_view category, Language language) = 0;
  // The child is waiting for the category: its files come before any other.
  virtual void wanted(std::string_view category, Language language) = 0;
};

struct HeldPress {
  double x;
  double y;
};

class CategoryWait {
 public:
  // files: null where every file is there from the start (the window, a scripted run).
  explicit CategoryWait(ArrivingFiles* files) : files_(files) {}

  // Whether a press at x, y, about to be delivered into world's next frame, is held instead.
  // Any press that is not held lets go of the one that was.
  bool hold(const World& world, double x, double y);
  // Back, or the screen changed: the held press is dropped.
  void let_go() { waiting_.reset(); }
  // The held press, once its category's files are in (it is then no longer held).
  std::optional<HeldPress> ready(const World& world);
  // The ring over the waiting button, its beads lit by the share arrived.
  void draw(Renderer& renderer) const;
  bool waiting() const { return waiting_.has_value(); }

 private:
  struct Waiting {
    std::string category;
    std::string screen;
    HeldPress press;
    double button_x;
    double button_y;
    double share;
  };

  ArrivingFiles* files_;
  std::optional<Waiting> waiting_;
};

}  // namespace kenali::window
