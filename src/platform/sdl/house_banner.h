// The desktop's banner: our own picture across the bottom of the window, over the game.
// Its place and size are in window pixels; the layer it sits in is the whole window. It spans
// the window's width and is as tall as the headless banner (90 of the game's pixels at the
// window's scale); its picture keeps its proportions, centred, the band continued either side.
#pragma once

#include <SDL.h>

#include <optional>

#include "core/services.h"
#include "platform/sdl/picture_cache.h"

namespace kenali::sdl {

inline constexpr const char* kBannerPicture = "ui/banner";
// The banner picture's band repeats every 80 of its 1280 pixels, and its first 80 hold nothing
// else: copies of them continue the band.
inline constexpr int kBannerRepeats = 16;

class HouseBanner final : public BannerService {
 public:
  HouseBanner(int pixel_width, int pixel_height) { resize(pixel_width, pixel_height); }

  // The window's size in pixels now.
  void resize(int pixel_width, int pixel_height);

  void enable(double x, double y, int index) override;
  void move(double x, double y, int index) override;
  double display_height(int index) const override;
  double layer_height() const override { return pixel_height_; }

  // Where it stands at the window's present size, when shown. A banner placed at some distance
  // from the bottom edge keeps that place, in proportion, when the window is resized.
  std::optional<SDL_FRect> placement() const;
  // Whether a press at this window pixel lands on the banner (and so not on the game).
  bool covers(double pixel_x, double pixel_y) const;

 private:
  int pixel_width_ = 1;
  int pixel_height_ = 1;
  bool shown_ = false;
  double x_ = 0;
  double y_ = 0;
  int placed_width_ = 1;  // the window's size when it was last placed
  int placed_height_ = 1;
};

// The banner's height in a window of that many pixels, as the headless banner's.
int banner_height_for(int pixel_width, int pixel_height);

// The banner picture's name and pixel size when it stands there: as tall as the band, and wide
// in the picture's proportion, rounded to whole repeats of its band.
PictureSize banner_picture_size(const SDL_FRect& where);

// Paints the banner picture over a plain band, so it reads as a banner even while its
// picture is missing; in a band wider than the picture, the picture's band goes on either side.
void paint_banner(SDL_Renderer* renderer, PictureCache& pictures, const SDL_FRect& where,
                  bool stand_in = false);

}  // namespace kenali::sdl
