// Screenshots as PNG files: what a renderer has drawn, copied before it is presented.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kenali::sdl {

// Writes surface as an RGB PNG; false, with one message on standard error, when it cannot.
bool save_png(SDL_Surface* surface, const std::string& file);

// Encodes and writes in the background, so the frame loop does not stall on it.
class ScreenshotSaver {
 public:
  ~ScreenshotSaver() { finish(); }
  // Copies the renderer's current drawing; call before presenting it.
  void take(SDL_Renderer* renderer, const std::string& file);
  // Waits for every write; false when any failed.
  bool finish();

 private:
  std::vector<std::thread> writers_;
  std::vector<std::shared_ptr<bool>> pending_;  // each written only by its writer
  bool ok_ = true;
};

}  // namespace kenali::sdl
