// The house banner's geometry and painting.
#include "platform/sdl/house_banner.h"

#include <algorithm>
#include <cmath>

namespace kenali::sdl {

int banner_height_for(int pixel_height) {
  return static_cast<int>(std::lround(pixel_height * 90.0 / 800.0));
}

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

double HouseBanner::display_height(int) const { return banner_height_for(pixel_height_); }

std::optional<SDL_FRect> HouseBanner::placement() const {
  if (!shown_) return std::nullopt;
  const double height = banner_height_for(pixel_height_);
  const double gap_then = placed_height_ - y_ - banner_height_for(placed_height_);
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
  return {kBannerPicture, static_cast<int>(std::lround(where.w)),
          static_cast<int>(std::lround(where.h))};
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
  SDL_RenderCopyF(renderer, picture.texture, nullptr, &where);
}

}  // namespace kenali::sdl
