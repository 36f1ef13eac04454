// The backdrop is a render target the size of the window; the still pictures are painted into
// it with the same code as into the window.
#include "platform/sdl/backdrop.h"

#include <algorithm>

#include "platform/sdl/painter.h"

namespace kenali::sdl {
namespace {

std::vector<DrawCommand> still_of(const DrawList& frame) {
  std::vector<DrawCommand> still;
  for (const DrawCommand& command : frame.commands()) {
    if (command.pieces.empty()) still.push_back(command);
  }
  return still;
}

}  // namespace

Backdrop::~Backdrop() { drop(); }

bool Backdrop::suits(const DrawList& frame) {
  return std::any_of(frame.commands().begin(), frame.commands().end(),
                     [](const DrawCommand& command) { return !command.pieces.empty(); });
}

void Backdrop::drop() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  still_.clear();
}

bool Backdrop::update(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame) {
  if (!SDL_RenderTargetSupported(renderer)) return false;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
  std::vector<DrawCommand> still = still_of(frame);
  if (texture_ && width == width_ && height == height_ && still == still_) return true;
  if (!texture_ || width != width_ || height != height_) {
    drop();
    // In the renderer's own first format, so that the copy is a plain copy of memory.
    SDL_RendererInfo info{};
    const Uint32 format = SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0
                              ? info.texture_formats[0]
                              : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture_) return false;
    width_ = width;
    height_ = height;
  }
  SDL_Texture* window = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, texture_) != 0) {
    drop();
    return false;
  }
  paint_still(renderer, pictures, frame);
  SDL_SetRenderTarget(renderer, window);
  still_ = std::move(still);
  return true;
}

}  // namespace kenali::sdl
