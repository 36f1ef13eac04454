// A picture asset and the size it is drawn at, at scale 1, in canvas pixels.
#pragma once

#include <string>

namespace kenali {

struct Picture {
  std::string name;  // asset path below assets/pictures, without ".svg"
  double width = 0;
  double height = 0;
};

// The logical canvas every screen is laid out on; windows letterbox it.
inline constexpr double kCanvasWidth = 1280;
inline constexpr double kCanvasHeight = 800;
inline constexpr int kFramesPerSecond = 30;

}  // namespace kenali
