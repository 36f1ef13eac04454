// Which of SDL's video and render drivers the window uses.
#include "platform/sdl/driver_choice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace kenali::sdl {
namespace {

// Limits which video drivers SDL may try and picks between its software renderer and its own
// choice. choose_display_driver works before there is a window, create_renderer once there is one;
// both use the check for a graphics device, which can only report a missing one on desktop Linux.
bool named(SDL_Renderer* renderer, const char* name) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, name) == 0;
}

// The index is what SDL_CreateRenderer expects. Callers must check for -1 first, because SDL takes
// that as a request for its own choice.
int software_driver_index() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) {
      return i;
    }
  }
  return -1;
}

bool chosen_by_user() { return std::getenv("SDL_RENDER_DRIVER") != nullptr; }

bool no_graphics_device() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as no
  // device.
  return !std::filesystem::exists("/dev/dri", error);
#else
  return false;
#endif
}

// Mesa's renderers that draw on the processor, as OpenGL names them.
bool emulated_gl(SDL_Renderer* renderer) {
  // glGetString needs a current OpenGL context, so other renderers are ruled out before it is
  // looked up.
  if (!named(renderer, "opengl") && !named(renderer, "opengles2")) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    // Matched as a substring, since the driver's name usually carries further details.
    if (std::strstr(name, software)) return true;
  }
  return false;
}

}  // namespace

bool is_software_renderer(SDL_Renderer* renderer) { return named(renderer, "software"); }

bool has_software_renderer() { return software_driver_index() >= 0; }

SDL_Renderer* create_renderer(SDL_Window* window) {
  const int software = software_driver_index();
  if (!chosen_by_user() && no_graphics_device() && software >= 0) {
    return SDL_CreateRenderer(window, software, 0);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  // Emulation shows only once a renderer exists. A window can have just one, so the first is
  // destroyed before the software one is made.
  if (renderer && !chosen_by_user() && software >= 0 && emulated_gl(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateRenderer(window, software, 0);
  }
  return renderer;
}

bool choose_display_driver() {
#if defined(__linux__) && !defined(__ANDROID__)
  // Being set is enough, whatever the value.
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  std::string drivers;
  // SDL tries the comma-separated names in order: with DISPLAY set, WAYLAND_DISPLAY unset and a
  // graphics device, the list is x11,KMSDRM.
  const auto add = [&](const char* name) {
    drivers += drivers.empty() ? name : std::string(",") + name;
  };
  if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11) add("x11");
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) add("wayland");
  if (!no_graphics_device()) add("KMSDRM");
  if (drivers.empty()) {
    SDL_SetError("no display: DISPLAY and WAYLAND_DISPLAY are not set");
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
  return true;
}

}  // namespace kenali::sdl
