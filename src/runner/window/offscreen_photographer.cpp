// Screenshots without a window: the same painting code as the window, into SDL's software
// renderer on a surface of the display's size.
#include "runner/window/offscreen_photographer.h"

#include "platform/headless/standard_error.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/house_banner.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screenshot.h"

namespace kenali::window {

using namespace sdl;
namespace {

// Draws a World into a memory surface and writes that surface out as a PNG, one file per save
// call. The factory below makes the surface and its software renderer and hands both over, so this
// object frees them. Each save builds a fresh draw list letterboxed to the surface, paints it with
// the banner if one is showing, and stores the pixels. The picture cache lives as long as the
// object and so serves successive saves.
class OffscreenPhotographer final : public runner::Photographer {
 public:
  OffscreenPhotographer(SDL_Surface* surface, SDL_Renderer* renderer,
                        const std::filesystem::path& assets)
      : surface_(surface, SDL_FreeSurface),
        renderer_(renderer, SDL_DestroyRenderer),
        pictures_(renderer, assets / "pictures") {}

  // Only the address is kept, and each save reads the banner's state anew, so the banner must
  // outlive the last save.
  void watch_banner(const headless::HeadlessBanner& banner) override { banner_ = &banner; }

  bool save(const World& world, const std::string& file) override {
    const int width = surface_->w;
    const int height = surface_->h;
    DrawList frame(Letterbox(width, height));
    world.draw(frame);
    std::optional<SDL_FRect> banner;
    if (banner_ && banner_->shown) {
      banner = SDL_FRect{0, static_cast<float>(banner_->y), static_cast<float>(width),
                         static_cast<float>(banner_height_for(width, height))};
    }
    paint_frame(renderer_.get(), pictures_, frame, banner);
    // SDL may hold drawing commands back in a batch; save_png reads the surface directly, so they
    // must have reached its pixels first.
    SDL_RenderFlush(renderer_.get());
    return save_png(surface_.get(), file);
  }

 private:
  // Declared in this order so that the textures go before their renderer, and it before its
  // surface.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
  PictureCache pictures_;
  const headless::HeadlessBanner* banner_ = nullptr;
};

}  // namespace

std::unique_ptr<runner::Photographer> make_offscreen_photographer(
    const std::filesystem::path& assets, int display_width, int display_height) {
  // SDL reads this hint when a texture is created, so it is set before any picture can be loaded.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, display_width, display_height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  // A failed surface also leaves the renderer null, so one test covers both failures, and
  // SDL_FreeSurface accepts null.
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    headless::put_user_message(std::string("cannot draw screenshots (") + SDL_GetError() + ")");
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<OffscreenPhotographer>(surface, renderer, assets);
}

}  // namespace kenali::window
