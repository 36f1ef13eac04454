// A sprite is the picture's texture copied once into a render target, scaled (smoothly) and
// tinted on the way; pieces then differ only in place and opacity.
#include "platform/sdl/piece_sprites.h"

namespace kenali::sdl {
namespace {

// Some hundreds are in use on a confetti screen (kinds x colours x heights x two sides); past
// this many, they are all made again as needed, which keeps a long session bounded.
constexpr std::size_t kMostSprites = 8192;

std::uint64_t key_of(SDL_Color tint, int width, int height, bool flipped) {
  return (static_cast<std::uint64_t>(tint.r) << 16 | static_cast<std::uint64_t>(tint.g) << 8 |
          tint.b) |
         static_cast<std::uint64_t>(tint.a) << 24 |
         static_cast<std::uint64_t>(height & 0xFFF) << 32 |
         static_cast<std::uint64_t>(width & 0xFFF) << 44 | static_cast<std::uint64_t>(flipped) << 56;
}

SDL_Texture* make_sprite(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Color tint, int width,
                         int height, bool flipped) {
  SDL_Texture* sprite =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!sprite) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, sprite) != 0) {
    SDL_DestroyTexture(sprite);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Copied, not blended: the sprite keeps the picture's own opacity at every pixel.
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(picture, tint.a);
  const SDL_Rect all{0, 0, width, height};
  SDL_RenderCopyEx(renderer, picture, nullptr, &all, 0, nullptr,
                   flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, 255);
  SDL_SetRenderTarget(renderer, target);
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
  return sprite;
}

}  // namespace

PieceSprites::~PieceSprites() { drop(); }

void PieceSprites::drop() {
  for (auto& [name, sprites] : by_picture_) {
    for (auto& [key, texture] : sprites) SDL_DestroyTexture(texture);
  }
  by_picture_.clear();
  chosen_ = nullptr;
  count_ = 0;
}

void PieceSprites::use(const std::string& picture, int width, int height) {
  if (count_ > kMostSprites) drop();
  chosen_ = &by_picture_[picture + '@' + std::to_string(width) + 'x' + std::to_string(height)];
}

SDL_Texture* PieceSprites::sprite(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Color tint,
                                  int width, int height, bool flipped) {
  if (!chosen_ || width < 1 || height < 1 || width > 0xFFF || height > 0xFFF) return nullptr;
  const std::uint64_t key = key_of(tint, width, height, flipped);
  const auto found = chosen_->find(key);
  if (found != chosen_->end()) return found->second;
  SDL_Texture* made = make_sprite(renderer, picture, tint, width, height, flipped);
  if (made) {
    chosen_->emplace(key, made);
    ++count_;
  }
  return made;
}

}  // namespace kenali::sdl
