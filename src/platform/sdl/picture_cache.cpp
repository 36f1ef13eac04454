// Textures are kept for as long as the budget allows, so that a screen seen before, or made
// ahead, shows without rasterizing anything.
#include "platform/sdl/picture_cache.h"

#include <algorithm>

#include "core/picture.h"
#include "platform/headless/standard_error.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kenali::sdl {
namespace {

// Room for the main menu and the seven screens it leads to (the title, six category menus,
// each with its own background and three mode pictures), made ahead.
constexpr std::size_t kBudgetCanvases = 12;
// The cap takes over once the canvas covers more than 4,194,304 pixels: at four bytes a pixel,
// twelve such canvases are exactly 192 MiB.
constexpr std::size_t kMostBudget = std::size_t{192} << 20;

}  // namespace

// The scale is the largest at which the whole canvas fits the window, so window pixels beside the
// canvas add nothing to the budget. Each side counts as at least one pixel, which keeps the result
// above zero for an empty window.
std::size_t picture_budget(int pixel_width, int pixel_height) {
  const double scale = std::min(pixel_width / kCanvasWidth, pixel_height / kCanvasHeight);
  const double canvas = std::max(1.0, kCanvasWidth * scale) * std::max(1.0, kCanvasHeight * scale);
  return std::min(kMostBudget, static_cast<std::size_t>(canvas * 4 * kBudgetCanvases));
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path pictures_folder)
    : renderer_(renderer),
      folder_(std::move(pictures_folder)),
      budget_(picture_budget(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight))) {}

// SDL frees a renderer's textures along with it, so the cache has to be destroyed before its
// renderer.
PictureCache::~PictureCache() {
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture.texture);
}

// Takes ownership of the raster's surface and frees it whether or not the upload works. It never
// frees other pictures to make room: callers do that afterwards, once they have marked what is on
// screen.
Texture PictureCache::make_texture(Raster& raster) {
  const std::string& name = raster.request.name;
  Texture result;
  if (SDL_Surface* surface = raster.surface) {
    // An opaque picture's texture has no alpha channel, so it copies onto the screen as plain
    // memory; the pixels are the same either way.
    result.opaque = raster.opaque;
    // RGB888 also takes four bytes a pixel and leaves the alpha byte unused, so the surface's rows
    // can be uploaded as they stand in either format.
    const Uint32 format = raster.opaque ? Uint32{SDL_PIXELFORMAT_RGB888} : kScreenOrder;
    result.texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (result.texture &&
        SDL_UpdateTexture(result.texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(result.texture);
      result.texture = nullptr;
    }
    // Lets SDL choose a format and convert the pixels when the direct upload did not work.
    if (!result.texture) result.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!result.texture) raster.error = SDL_GetError();
    SDL_FreeSurface(surface);
    raster.surface = nullptr;
  }
  if (!result.texture) {
    // A file that is not there yet (in a browser, still on its way) is looked for again when
    // the picture is next wanted; one that is there but cannot be read is given up.
    std::error_code ignored;
    const bool there = std::filesystem::exists(folder_ / (name + ".svg"), ignored);
    // Given up by name, so no other size of it is rasterized by get or prepare either; sizes
    // already made are still found.
    if (there) broken_.insert(name);
    if (said_.insert(name).second) {
      headless::put_user_message("cannot load picture '" + name + "' (" + raster.error + ")");
    }
    return {};
  }
  SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
  int width = 0;
  int height = 0;
  // The texture can be larger than the size asked for, since a raster covers the box in the
  // picture's own shape: a 2:1 picture asked for at 100 x 100 comes out at 200 x 100 and counts
  // 80,000 bytes, yet its key stays 100 x 100.
  SDL_QueryTexture(result.texture, nullptr, nullptr, &width, &height);
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  const KeyView key{name, raster.request.width, raster.request.height};
  // The old entry has to go first: emplace leaves an existing key alone, which would leak the new
  // texture and count its bytes for nothing.
  if (auto old = textures_.find(key); old != textures_.end()) {
    bytes_ -= old->second.bytes;
    SDL_DestroyTexture(old->second.texture.texture);
    textures_.erase(old);
  }
  // One that had a stand-in is on screen already.
  const auto stood = standing_in_.find(key);
  const bool shown = stood != standing_in_.end();
  textures_.emplace(Key{name, raster.request.width, raster.request.height},
                    Entry{result, bytes, ++uses_, shown ? pass_ : 0});
  if (shown) {
    standing_in_.erase(stood);
    refined_ = true;
  }
  bytes_ += bytes;
  return result;
}

Texture PictureCache::get(std::string_view name, int width, int height, bool stand_in) {
  if (width < 1 || height < 1) return {};
  auto found = textures_.find(KeyView{name, width, height});
  const bool standing_in = found == textures_.end() && !standing_in_.empty() &&
                           standing_in_.contains(KeyView{name, width, height});
  if (found == textures_.end() && (stand_in || standing_in)) {
    // Keys sort by name, then width, then height, so this finds the narrowest size held: with 64 x
    // 64 and 128 x 128 made, the 64 x 64 one is stretched, whatever size was asked for.
    found = textures_.lower_bound(KeyView{name, 0, 0});
    if (found != textures_.end() && found->first.name != name) found = textures_.end();
  }
  if (found == textures_.end()) {
    if (broken_.contains(name) || standing_in) return {};
    Raster raster = rasterize(folder_, {std::string(name), width, height});
    const Texture made = make_texture(raster);
    if (made.texture) {
      // Marked as on screen before making room; otherwise, with all the others on screen, the
      // texture about to be returned would be the one freed.
      use(textures_.find(KeyView{name, width, height})->second, true);
      make_room();
    }
    return made;
  }
  use(found->second, true);
  return found->second.texture;
}

void PictureCache::use(Entry& entry, bool shown) {
  entry.last_used = ++uses_;
  if (shown) entry.last_pass = pass_;
}

bool PictureCache::keep(const PictureSize& picture) {
  const auto found = textures_.find(KeyView{picture.name, picture.width, picture.height});
  if (found == textures_.end()) return false;
  use(found->second, true);
  return true;
}

bool PictureCache::touch(const PictureSize& picture) {
  const auto found = textures_.find(KeyView{picture.name, picture.width, picture.height});
  if (found == textures_.end()) return false;
  use(found->second, false);
  return true;
}

bool PictureCache::has(const PictureSize& picture) const {
  return textures_.contains(KeyView{picture.name, picture.width, picture.height});
}

bool PictureCache::has_any(std::string_view name) const {
  const auto found = textures_.lower_bound(KeyView{name, 0, 0});
  return found != textures_.end() && found->first.name == name;
}

void PictureCache::stand_in(const std::vector<PictureSize>& pictures) {
  standing_in_.clear();
  for (const PictureSize& picture : pictures) {
    // The name is copied because a PictureSize only views it, while this set outlasts the call.
    if (!has(picture)) standing_in_.insert(Key{std::string(picture.name), picture.width, picture.height});
  }
}

void PictureCache::add(Raster raster) {
  if (!raster.surface) return;
  make_texture(raster);
  make_room();
}

void PictureCache::set_budget(std::size_t bytes) {
  budget_ = bytes;
  make_room();
}

// Adds up only what may not be freed. With a budget of 100, 60 on screen, 10 used since and 30
// older, a picture of 30 fits, because the older 30 can go.
bool PictureCache::room_for(std::size_t bytes, std::uint64_t since) const {
  std::size_t kept = bytes;
  for (const auto& [key, entry] : textures_) {
    if (on_screen(entry) || entry.last_used > since) kept += entry.bytes;
  }
  return kept <= budget_;
}

void PictureCache::make_room() {
  while (bytes_ > budget_) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (on_screen(it->second)) continue;
      if (oldest == textures_.end() || it->second.last_used < oldest->second.last_used) {
        oldest = it;
      }
    }
    if (oldest == textures_.end()) return;  // all on screen
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture.texture);
    textures_.erase(oldest);
  }
}

void PictureCache::prepare(const std::vector<PictureSize>& pictures) {
  std::vector<RasterRequest> missing;
  std::set<KeyView> asked;
  for (const PictureSize& picture : pictures) {
    if (picture.width < 1 || picture.height < 1 || keep(picture)) continue;
    const KeyView key{picture.name, picture.width, picture.height};
    // The same picture at the same size may be listed twice; it is rasterized once.
    if (broken_.contains(picture.name) || !asked.insert(key).second) continue;
    if (standing_in_.contains(key)) continue;
    missing.push_back({std::string(picture.name), picture.width, picture.height});
  }
  if (missing.empty()) return;
  adopt(rasterize_all(folder_, std::move(missing)));
}

void PictureCache::adopt(std::vector<Raster> rasters) {
  for (Raster& raster : rasters) {
    make_texture(raster);
    if (auto made = textures_.find(KeyView{raster.request.name, raster.request.width,
                                           raster.request.height});
        made != textures_.end()) {
      // The whole batch is marked before any room is made, so its pictures cannot push each other
      // out; the cache may exceed its budget until then.
      use(made->second, true);
    }
  }
  make_room();
#ifdef __GLIBC__
  // Rasterizing leaves much freed memory spread over the threads' heaps: hand it back.
  malloc_trim(0);
#endif
}

// A picture last shown in pass 5 counts as on screen during passes 5 and 6 and can be freed from
// pass 7, so one from the previous frame survives while the next is being put together.
void PictureCache::end_pass() { ++pass_; }

}  // namespace kenali::sdl
