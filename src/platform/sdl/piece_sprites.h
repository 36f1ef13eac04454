// Confetti for the software renderer: each piece's picture made once as a small texture of its
// own (per tint, size and opacity step), so that a piece is an unscaled copy. SDL's software
// renderer copies unscaled textures with its fast blitters, while a scaled or tinted piece goes
// through its pixel-by-pixel triangle filler.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kenali::sdl {

class PieceSprites {
 public:
  PieceSprites() = default;
  PieceSprites(const PieceSprites&) = delete;
  PieceSprites& operator=(const PieceSprites&) = delete;
  ~PieceSprites();

  // Chooses the picture whose sprites the next calls of sprite give: its name and the size its
  // texture was made at.
  void use(const std::string& picture, int width, int height);
  // picture (the texture of the picture chosen by use) tinted (tint.a: its opacity), at width x
  // height pixels, upside down when flipped; null when the renderer cannot make it.
  SDL_Texture* sprite(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Color tint, int width,
                      int height, bool flipped);
  // Lets every sprite go.
  void drop();

 private:
  using Sprites = std::unordered_map<std::uint64_t, SDL_Texture*>;
  std::unordered_map<std::string, Sprites> by_picture_;
  Sprites* chosen_ = nullptr;
  std::size_t count_ = 0;
};

}  // namespace kenali::sdl
