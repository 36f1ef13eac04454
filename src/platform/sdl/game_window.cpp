// Window set-up: the hints that make a phone's Back key and touches behave, and the icon.
#include "platform/sdl/game_window.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/headless/standard_error.h"
#include "platform/sdl/driver_choice.h"

namespace kenali::sdl {
namespace {

constexpr int kIconSize = 128;

void set_hints() {
  // The device's Back key arrives as a key press instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A touch is one press: no synthesized mouse press for it, and no touch for a mouse press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Lets the software renderer run a frame's many small copies in one go.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // The software renderer presents straight to the window, not through a second GL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

#ifndef __EMSCRIPTEN__
void set_icon(SDL_Window* window, const std::filesystem::path& assets) {
  const std::filesystem::path file = assets / "pictures" / "ui" / "icon.svg";
  SDL_RWops* in = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!in) return;  // the window manager's default icon will do
  SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize);
  SDL_RWclose(in);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
#endif

#ifdef __EMSCRIPTEN__
// The parts of the window's pixels (as SDL's browser driver keeps them: red, green, blue and an
// unused byte) put on the page's 2D canvas, each part opaque. SDL's driver made the canvas's
// context at the first whole frame.
// clang-format off
EM_JS(void, put_parts_on_canvas, (const void* pixels, int pitch, int width, int height,
                                  const int* rects, int count), {
  const context = Module.canvas && Module.canvas.getContext("2d");
  if (!context) return;
  let kept = Module.kenaliCanvasParts;
  if (!kept || kept.width !== width || kept.height !== height || kept.context !== context) {
    const image = context.createImageData(width, height);
    kept = Module.kenaliCanvasParts = {width, height, context, image, pixels: new Uint32Array(image.data.buffer)};
  }
  const stride = pitch >> 2;
  for (let i = 0; i < count; i++) {
    const at = (rects >> 2) + 4 * i;
    const x = Math.max(0, HEAP32[at]);
    const y = Math.max(0, HEAP32[at + 1]);
    const w = Math.min(width, HEAP32[at] + HEAP32[at + 2]) - x;
    const h = Math.min(height, HEAP32[at + 1] + HEAP32[at + 3]) - y;
    if (w <= 0 || h <= 0) continue;
    for (let row = y; row < y + h; row++) {
      const from = (pixels >> 2) + row * stride + x;
      const to = row * width + x;
      kept.pixels.set(HEAPU32.subarray(from, from + w), to);
      for (let j = to; j < to + w; j++) kept.pixels[j] |= 0xff000000;
    }
    context.putImageData(kept.image, 0, 0, x, y, w, h);
  }
});
// clang-format on
#endif

std::unique_ptr<GameWindow> no_window() {
#ifdef __EMSCRIPTEN__
  headless::put_user_message(std::string("cannot draw in this browser (") + SDL_GetError() + ")");
#else
  headless::put_user_message(std::string("cannot open a window (") + SDL_GetError() +
                             "). To run without a display use --headless.");
#endif
  return nullptr;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowRequest& request,
                                             const std::filesystem::path& assets) {
  set_hints();
  if (!choose_display_driver() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return no_window();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (request.opengl) flags |= SDL_WINDOW_OPENGL;
  SDL_Window* window = SDL_CreateWindow("Kenali", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        request.width, request.height, flags);
  if (!window) {
    auto none = no_window();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return none;
  }
  SDL_Renderer* renderer = create_renderer(window);
  if (!renderer) {
    auto none = no_window();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return none;
  }
#ifndef __EMSCRIPTEN__
  set_icon(window, assets);
#else
  (void)assets;  // a page's icon comes from the page itself
#endif
  return std::unique_ptr<GameWindow>(new GameWindow(window, renderer));
}

GameWindow::GameWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window),
      renderer_(renderer),
      software_(is_software_renderer(renderer)),
      keeps_drawing_(software_) {}

void GameWindow::present() { SDL_RenderPresent(renderer_); }

void GameWindow::present_parts(const std::vector<SDL_Rect>& parts) {
  if (!software_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
#ifdef __EMSCRIPTEN__
  // SDL's browser driver would put the whole window on the canvas, whatever changed.
  static_assert(sizeof(SDL_Rect) == 4 * sizeof(int), "a part is four ints: x, y, w, h");
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    put_parts_on_canvas(surface->pixels, surface->pitch, surface->w, surface->h,
                        reinterpret_cast<const int*>(parts.data()), static_cast<int>(parts.size()));
    return;
  }
#endif
  SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
}

GameWindow::~GameWindow() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowSize GameWindow::size() const {
  WindowSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  if (SDL_GetRendererOutputSize(renderer_, &size.pixel_width, &size.pixel_height) != 0) {
    size.pixel_width = size.width;
    size.pixel_height = size.height;
  }
  if (size.width < 1) size.width = 1;
  if (size.height < 1) size.height = 1;
  if (size.pixel_width < 1) size.pixel_width = 1;
  if (size.pixel_height < 1) size.pixel_height = 1;
  return size;
}

bool GameWindow::minimized() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

}  // namespace kenali::sdl
