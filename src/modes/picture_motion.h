// The answer a picture gives a tap: a springy bounce or a gentle shake, 12 frames (0.4 s) each.
#pragma once

#include <cmath>

#include "core/instance.h"

namespace kenali {

inline constexpr int kMotionFrames = 12;

class PictureMotion {
 public:
  // Squash and stretch about the picture's centre. Starts over from its first frame, which is
  // shown at once, in the frame of the tap.
  void bounce(Instance& picture) { start(Kind::bounce, picture); }
  // Side to side, the picture standing where it is; starts over the same way.
  void shake(Instance& picture) { start(Kind::shake, picture); }
  // Once a frame: the motion's next frame. The last leaves scale 1 and no offset, exactly.
  void advance(Instance& picture);
  bool moving() const { return kind_ != Kind::none; }

 private:
  enum class Kind { none, bounce, shake };
  void start(Kind kind, Instance& picture);
  void apply(Instance& picture) const;

  Kind kind_ = Kind::none;
  int frame_ = 0;  // 1 to kMotionFrames while moving
};

// Whether px, py lies on the picture's box at rest: a moving picture takes presses where it
// stands, however it bounces or shakes.
inline bool on_picture_at_rest(const Instance& picture, double px, double py) {
  return std::fabs(px - picture.x) <= picture.picture.width / 2 &&
         std::fabs(py - picture.y) <= picture.picture.height / 2;
}

}  // namespace kenali
