// The backdrop is a render target the size of the window; the still pictures are painted into
// it with the same code as into the window.
#include "platform/sdl/backdrop.h"

#include <algorithm>

#include "platform/sdl/driver_choice.h"
#include "platform/sdl/hand_painting.h"
#include "platform/sdl/painter.h"

namespace kenali::sdl {
namespace {

// Whether frame's still pictures are these, in this order.
bool same_still(const DrawList& frame, const std::vector<DrawCommand>& still) {
  std::size_t next = 0;
  for (const DrawCommand& command : frame.commands()) {
    if (!command.pieces.empty()) continue;
    if (next == still.size() || !(command == still[next])) return false;
    ++next;
  }
  return next == still.size();
}

std::vector<DrawCommand> still_of(const DrawList& frame) {
  std::vector<DrawCommand> still;
  for (const DrawCommand& command : frame.commands()) {
    if (command.pieces.empty()) still.push_back(command);
  }
  return still;
}

// The format whose copy to the window is a plain copy of memory: the software renderer paints
// into the window's own pixels (of another format than its first texture format, most often
// without alpha, which would make every copy a pixel-by-pixel conversion); a graphics device
// takes its own first format.
Uint32 copy_format(SDL_Renderer* renderer) {
  if (is_software_renderer(renderer)) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format =
        window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    if (format != SDL_PIXELFORMAT_UNKNOWN) return format;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0) {
    return info.texture_formats[0];
  }
  return SDL_PIXELFORMAT_ARGB8888;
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
  sprites_.drop();
  pixels_.clear();
  under_known_ = false;
}

bool Backdrop::update(SDL_Renderer* renderer, PictureCache& pictures, const DrawList& frame) {
  if (!SDL_RenderTargetSupported(renderer)) return false;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
  fresh_ = false;
  if (texture_ && width == width_ && height == height_ && same_still(frame, still_)) return true;
  std::vector<DrawCommand> still = still_of(frame);
  if (!texture_ || width != width_ || height != height_) {
    drop();
    texture_ = SDL_CreateTexture(renderer, copy_format(renderer), SDL_TEXTUREACCESS_TARGET,
                                 width, height);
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
  // Read back once for pieces painted by hand, in the format of the window's pixels.
  pixels_.clear();
  const SDL_Surface* shown = window ? nullptr : hand_paintable_window(renderer);
  if (shown && shown->w == width && shown->h == height) {
    pixels_.resize(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(renderer, nullptr, shown->format->format, pixels_.data(),
                             width * 4) != 0) {
      pixels_.clear();
    }
  }
  SDL_SetRenderTarget(renderer, window);
  still_ = std::move(still);
  fresh_ = true;
  return true;
}

}  // namespace kenali::sdl
