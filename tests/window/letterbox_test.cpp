// The canvas fitted into windows of every shape, both ways.
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace kenali::sdl {
namespace {

struct Fit {
  int width;
  int height;
  double scale;
  double left;
  double top;
};

TEST(Letterbox, FitsTheCanvasWholeAndCentred) {
  const Fit fits[] = {
      {1280, 800, 1.0, 0, 0},      // the canvas itself
      {1920, 1080, 1.35, 96, 0},   // wider: bars left and right
      {800, 1280, 0.625, 0, 390},  // portrait: bars above and below
      {1024, 768, 0.8, 0, 64},     // an old monitor
      {2560, 1600, 2.0, 0, 0},     // a dense display
      {641, 400, 0.5, 0.5, 0},     // an odd spare pixel is shared
  };
  for (const Fit& fit : fits) {
    const Letterbox box(fit.width, fit.height);
    EXPECT_DOUBLE_EQ(box.scale(), fit.scale) << fit.width << "x" << fit.height;
    EXPECT_DOUBLE_EQ(box.left(), fit.left) << fit.width << "x" << fit.height;
    EXPECT_DOUBLE_EQ(box.top(), fit.top) << fit.width << "x" << fit.height;
  }
}

TEST(Letterbox, MapsPixelsAndCanvasBothWays) {
  const Letterbox box(800, 1280);
  const PixelPoint corner = box.to_pixels(0, 0);
  EXPECT_DOUBLE_EQ(corner.x, 0);
  EXPECT_DOUBLE_EQ(corner.y, 390);
  const PixelPoint centre = box.to_canvas(400, 640);
  EXPECT_DOUBLE_EQ(centre.x, 640);
  EXPECT_DOUBLE_EQ(centre.y, 400);
  // A press on a bar lies outside the canvas, where nothing can be hit.
  EXPECT_LT(box.to_canvas(400, 100).y, 0);
  const PixelPoint round_trip =
      box.to_canvas(box.to_pixels(123.5, 456.25).x, box.to_pixels(123.5, 456.25).y);
  EXPECT_DOUBLE_EQ(round_trip.x, 123.5);
  EXPECT_DOUBLE_EQ(round_trip.y, 456.25);
}

TEST(Letterbox, SurvivesAnEmptyWindow) {
  const Letterbox box(0, 0);
  EXPECT_GT(box.scale(), 0);
}

}  // namespace
}  // namespace kenali::sdl
