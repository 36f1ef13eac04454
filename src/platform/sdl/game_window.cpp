// Window set-up: the hints that make a phone's Back key and touches behave, and the icon.
#include "platform/sdl/game_window.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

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
