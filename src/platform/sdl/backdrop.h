// The still part of a frame with confetti: its pictures composed once into a texture the size of
// the window, and composed again only when one of them changes. A frame is then one copy of it
// and the pieces over it, however many pictures lie under them.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/piece_sprites.h"

namespace kenali::sdl {

class Backdrop {
 public:
  Backdrop() = default;
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;
  ~Backdrop();

  // Whether frame is one to paint over a backdrop: it has batches of pieces.
  static bool suits(const DrawList& frame);
  // Brings the texture up to frame's still pictures; false when the renderer cannot (then the
  // frame is painted picture by picture).
  bool update(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame);
  SDL_Texture* texture() const { return texture_; }
  // Lets the texture and the sprites go; they are made again when next needed.
  void drop();
  // The pieces' sprites, kept as long as the backdrop.
  PieceSprites& sprites() { return sprites_; }

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<DrawCommand> still_;
  PieceSprites sprites_;
};

}  // namespace kenali::sdl
