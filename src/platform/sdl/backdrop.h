// The still part of a frame with confetti: its pictures composed once into a texture the size of
// the window, and composed again only when one of them changes. A frame is then one copy of it
// and the pieces over it, however many pictures lie under them.
#pragma once

#include <SDL.h>

#include <cstdint>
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
  // Composes the texture again at the next update, though the frame's pictures are the same
  // (one of them was made anew).
  void stale() { still_.clear(); }
  // Lets the texture and the sprites go; they are made again when next needed.
  void drop();
  // The pieces' sprites, kept as long as the backdrop.
  PieceSprites& sprites() { return sprites_; }

  // Where pieces are painted by hand into the window: the texture's pixels too, in the
  // window's format (empty otherwise).
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  int width() const { return width_; }
  // Whether the last update composed the texture anew.
  bool fresh() const { return fresh_; }
  // What lay under the pieces painted by hand in the window's last frame, when that frame was
  // painted so and all its pieces whole: put back, it leaves the window as the backdrop (but the
  // banner).
  SavedUnder* under_pieces() { return under_known_ ? &under_ : nullptr; }
  // The pieces about to be painted by hand, whole: what lies under them is to be kept.
  SavedUnder& keep_under_pieces() {
    under_.clear();
    under_known_ = true;
    return under_;
  }
  void forget_under_pieces() { under_known_ = false; }

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<DrawCommand> still_;
  PieceSprites sprites_;
  std::vector<std::uint32_t> pixels_;
  bool fresh_ = false;
  SavedUnder under_;
  bool under_known_ = false;
};

}  // namespace kenali::sdl
