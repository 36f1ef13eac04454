// The game's window and its SDL renderer.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sdl/window_input.h"

namespace kenali::sdl {

struct WindowRequest {
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  // Made for OpenGL from the start, where the renderer will be (a page with a WebGL context):
  // SDL's OpenGL renderer would otherwise make the window again, resizing the canvas twice more.
  bool opengl = false;
};

class GameWindow {
 public:
  // nullptr, after one message on standard error, when there is no display to open it on.
  static std::unique_ptr<GameWindow> open(const WindowRequest& request,
                                          const std::filesystem::path& assets);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  WindowSize size() const;
  bool minimized() const;

  // Whether what was drawn stays in place after presenting, so a frame can be painted over
  // the last one in parts (SDL's software renderer draws straight into the window).
  bool keeps_drawing() const { return keeps_drawing_; }
  // Says that a graphics renderer's drawing stays in place too (a page's canvas made to keep it).
  void drawing_is_kept() { keeps_drawing_ = true; }
  // Shows the whole drawing.
  void present();
  // Shows only these parts of the drawing; for a renderer that keeps its drawing. A graphics
  // renderer shows its whole kept drawing, of which only these parts were drawn anew.
  void present_parts(const std::vector<SDL_Rect>& parts);

 private:
  GameWindow(SDL_Window* window, SDL_Renderer* renderer);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool software_ = false;
  bool keeps_drawing_ = false;
};

}  // namespace kenali::sdl
