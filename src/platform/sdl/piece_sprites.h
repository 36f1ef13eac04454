// Confetti for the software renderer: each piece's picture made once as a small image of its
// own (per tint, size and opacity step), kept in the processor's memory ready to blend by hand,
// so that a piece costs only its pixels that show.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/sdl/piece_blend.h"

namespace kenali::sdl {

class PieceSprites {
 public:
  PieceSprites() = default;
  PieceSprites(const PieceSprites&) = delete;
  PieceSprites& operator=(const PieceSprites&) = delete;

  // Chooses the picture whose sprites the next calls of sprite give: its name and the size its
  // texture was made at. Past the sprites' bound all are let go here, so what sprite gave
  // before stays valid until the next call of use.
  void use(const std::string& picture, int width, int height);
  // picture (the texture of the picture chosen by use) tinted (tint.a: its opacity), at width x
  // height pixels, upside down when flipped; null when the renderer cannot make it.
  const PieceImage* sprite(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Color tint, int width,
                           int height, bool flipped);
  // Lets every sprite go.
  void drop();

 private:
  struct Slot {
    std::string picture;
    int width;
    int height;
  };
  const PieceImage* find(std::uint64_t key) const;
  void add(std::uint64_t key, PieceImage image);

  std::vector<Slot> pictures_;
  std::uint64_t chosen_ = 0;  // the chosen picture's place in pictures_, plus one
  // An open-addressed table of keys (0: free) and their sprites, a look-up reading one entry.
  struct Entry {
    std::uint64_t key;
    const PieceImage* image;
  };
  std::vector<Entry> entries_;
  std::deque<PieceImage> images_;  // never moves what it holds
};

}  // namespace kenali::sdl
