// The house banner's geometry and painting.
#include "platform/sdl/house_banner.h"

#include <algorithm>
#include <cmath>

#include "core/picture.h"
#include "platform/headless/quiet_services.h"

namespace kenali::sdl {

// Remembers where the banner was put and paints it there at the window's present size. A move
// stores the position together with the window size it was given for, while a resize changes only
// the present size; placement works out the rectangle from the two, and covers tests presses
// against it. Painting keeps no state of its own: it takes the rectangle, fills it and lays the
// picture over it.
int banner_height_for(int pixel_width, int pixel_height) {
  return static_cast<int>(headless::HeadlessBanner::banner_height_for(pixel_width, pixel_height));
}

// At least 1 each way, since move copies these sizes and placement divides by the copies.
void HouseBanner::resize(int pixel_width, int pixel_height) {
  pixel_width_ = std::max(1, pixel_width);
  pixel_height_ = std::max(1, pixel_height);
}

void HouseBanner::enable(double x, double y, int index) {
  shown_ = true;
  move(x, y, index);
}

void HouseBanner::move(double x, double y, int) {
  x_ = x;
  y_ = y;
  placed_width_ = pixel_width_;
  placed_height_ = pixel_height_;
}

double HouseBanner::display_height(int) const {
  return banner_height_for(pixel_width_, pixel_height_);
}

std::optional<SDL_FRect> HouseBanner::placement() const {
  if (!shown_) return std::nullopt;
  const double height = banner_height_for(pixel_width_, pixel_height_);
  // The gap left below the banner is what scales. Placed at y 630 in a 1280x800 window and 90
  // high, it has 80 below it; at 2560x1600 it is 180 high with 160 below, so y becomes 1260.
  const double gap_then = placed_height_ - y_ - banner_height_for(placed_width_, placed_height_);
  const double y = pixel_height_ - height - gap_then * pixel_height_ / placed_height_;
  const double x = x_ * pixel_width_ / placed_width_;
  return SDL_FRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(pixel_width_),
                   static_cast<float>(height)};
}

bool HouseBanner::covers(double pixel_x, double pixel_y) const {
  const auto where = placement();
  return where && pixel_x >= where->x && pixel_x < where->x + where->w && pixel_y >= where->y &&
         pixel_y < where->y + where->h;
}

PictureSize banner_picture_size(const SDL_FRect& where) {
  const int height = std::max(1, static_cast<int>(std::lround(where.h)));
  // Rounding one repeat, not the whole width, lets paint_banner cut out a repeat in whole pixels.
  // With a canvas height of 90, a band 100 high gives 88.9, so 89, and a width of 1424.
  const double repeat = height * kCanvasWidth / headless::kBannerCanvasHeight / kBannerRepeats;
  const int width = kBannerRepeats * std::max(1, static_cast<int>(std::lround(repeat)));
  return {kBannerPicture, width, height};
}

void paint_banner(SDL_Renderer* renderer, PictureCache& pictures, const SDL_FRect& where,
                  bool stand_in) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0xF4, 0xF1, 0xE8, 255);
  SDL_RenderFillRectF(renderer, &where);
  const PictureSize size = banner_picture_size(where);
  const Texture picture = pictures.get(size.name, size.width, size.height, stand_in);
  if (!picture.texture) return;
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(picture.texture, 255);
  // Nothing outside the band, within whatever part of the window is being painted.
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  SDL_Rect painted;
  SDL_RenderGetClipRect(renderer, &painted);
  const SDL_Rect band{static_cast<int>(std::floor(where.x)), static_cast<int>(std::floor(where.y)),
                      static_cast<int>(std::ceil(where.w)), static_cast<int>(std::ceil(where.h))};
  SDL_Rect clip = band;
  // Returns before the clip is changed, so the caller's clip needs no restoring.
  if (clipped && !SDL_IntersectRect(&band, &painted, &clip)) return;
  SDL_RenderSetClipRect(renderer, &clip);
  // Whole pixels, so the copies meet the picture without a seam.
  const float left = std::floor(where.x + (where.w - size.width) / 2);
  const SDL_FRect whole{left, where.y, static_cast<float>(size.width), where.h};
  SDL_RenderCopyF(renderer, picture.texture, nullptr, &whole);
  const int repeat = size.width / kBannerRepeats;
  const SDL_Rect piece{0, 0, repeat, size.height};
  // Copies go outwards until one reaches the band's edge. With a band 1600 wide from 0 and a
  // picture 1280 wide, left is 160: copies stand at 80 and 0 here, and at 1440 and 1520 below. A
  // picture wider than the band gets none.
  for (float x = left - repeat; x + repeat > where.x; x -= repeat) {
    const SDL_FRect to{x, where.y, static_cast<float>(repeat), where.h};
    SDL_RenderCopyF(renderer, picture.texture, &piece, &to);
  }
  for (float x = left + size.width; x < where.x + where.w; x += repeat) {
    const SDL_FRect to{x, where.y, static_cast<float>(repeat), where.h};
    SDL_RenderCopyF(renderer, picture.texture, &piece, &to);
  }
  SDL_RenderSetClipRect(renderer, clipped ? &painted : nullptr);
}

}  // namespace kenali::sdl
