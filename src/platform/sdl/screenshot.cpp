// PNGs are stored without alpha: a screen has none, and RGB files compare simply.
#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include <memory>
#include <string>

#include "platform/headless/standard_error.h"

namespace kenali::sdl {

// The caller keeps ownership of surface. When it is in another format, a converted copy is written
// instead and freed here.
bool save_png(SDL_Surface* surface, const std::string& file) {
  SDL_Surface* rgb = surface && surface->format->format == SDL_PIXELFORMAT_RGB24
                         ? surface
                         : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  const bool saved = rgb && IMG_SavePNG(rgb, file.c_str()) == 0;
  if (!saved) {
    headless::put_user_message("--screenshot: cannot write '" + file + "' (" + SDL_GetError() +
                               ")");
  }
  if (rgb != surface) SDL_FreeSurface(rgb);
  return saved;
}

// Copies the pixels on the calling thread, leaving a writer thread just the encoding and the file.
// A copy that cannot be made starts no writer but still makes finish() return false.
void ScreenshotSaver::take(SDL_Renderer* renderer, const std::string& file) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (!copy || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, copy->pixels,
                                    copy->pitch) != 0) {
    headless::put_user_message("--screenshot: cannot read the window for '" + file + "' (" +
                               SDL_GetError() + ")");
    SDL_FreeSurface(copy);
    ok_ = false;
    return;
  }
  // The writer fills this bool and finish() reads it after the join, so no lock is needed; being
  // shared, it stays in place while pending_ grows.
  auto result = std::make_shared<bool>(false);
  writers_.emplace_back([copy, file, result] {
    *result = save_png(copy, file);
    SDL_FreeSurface(copy);
  });
  pending_.push_back(result);
}

bool ScreenshotSaver::finish() {
  for (std::thread& writer : writers_) writer.join();
  writers_.clear();
  // ok_ stays false after one failure, in later calls too.
  for (const auto& result : pending_) ok_ = ok_ && *result;
  pending_.clear();
  return ok_;
}

}  // namespace kenali::sdl
