// Textures are kept while they are drawn and for a few seconds after, so a screen's pictures
// are rasterized once per visit and per window size, and memory holds little beyond them.
#include "platform/sdl/picture_cache.h"

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kenali::sdl {
namespace {

// Passes (frames) a texture may stay off screen before it is freed: a second.
constexpr std::uint64_t kKeepPasses = 30;

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path pictures_folder)
    : renderer_(renderer), folder_(std::move(pictures_folder)) {}

PictureCache::~PictureCache() {
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.texture.texture);
}

Texture PictureCache::make_texture(Raster& raster) {
  const std::string& name = raster.request.name;
  Texture result;
  if (SDL_Surface* surface = raster.surface) {
    // An opaque picture's texture has no alpha channel, so it copies onto the screen as plain
    // memory; the pixels are the same either way.
    result.opaque = raster.opaque;
    const Uint32 format = raster.opaque ? Uint32{SDL_PIXELFORMAT_RGB888} : kScreenOrder;
    result.texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (result.texture &&
        SDL_UpdateTexture(result.texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(result.texture);
      result.texture = nullptr;
    }
    if (!result.texture) result.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!result.texture) raster.error = SDL_GetError();
    SDL_FreeSurface(surface);
    raster.surface = nullptr;
  }
  if (!result.texture) {
    if (broken_.insert(name).second) {
      std::fprintf(stderr, "kenali: cannot load picture '%s' (%s)\n", name.c_str(),
                   raster.error.c_str());
    }
    return {};
  }
  SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
  int width = 0;
  int height = 0;
  SDL_QueryTexture(result.texture, nullptr, nullptr, &width, &height);
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  const KeyView key{name, raster.request.width, raster.request.height};
  if (auto old = textures_.find(key); old != textures_.end()) {
    bytes_ -= old->second.bytes;
    SDL_DestroyTexture(old->second.texture.texture);
    textures_.erase(old);
  }
  textures_.emplace(Key{name, raster.request.width, raster.request.height},
                    Entry{result, bytes, pass_});
  bytes_ += bytes;
  return result;
}

Texture PictureCache::get(std::string_view name, int width, int height, bool stand_in) {
  if (width < 1 || height < 1) return {};
  auto found = textures_.find(KeyView{name, width, height});
  if (found == textures_.end() && stand_in) {
    found = textures_.lower_bound(KeyView{name, 0, 0});
    if (found != textures_.end() && found->first.name != name) found = textures_.end();
  }
  if (found == textures_.end()) {
    if (broken_.contains(name)) return {};
    Raster raster = rasterize(folder_, {std::string(name), width, height});
    return make_texture(raster);
  }
  found->second.last_used = pass_;
  return found->second.texture;
}

bool PictureCache::keep(const PictureSize& picture) {
  const auto found = textures_.find(KeyView{picture.name, picture.width, picture.height});
  if (found == textures_.end()) return false;
  found->second.last_used = pass_;
  return true;
}

void PictureCache::prepare(const std::vector<PictureSize>& pictures) {
  std::vector<RasterRequest> missing;
  std::set<KeyView> asked;
  for (const PictureSize& picture : pictures) {
    if (picture.width < 1 || picture.height < 1 || keep(picture)) continue;
    const KeyView key{picture.name, picture.width, picture.height};
    if (broken_.contains(picture.name) || !asked.insert(key).second) continue;
    missing.push_back({std::string(picture.name), picture.width, picture.height});
  }
  if (missing.empty()) return;
  adopt(rasterize_all(folder_, std::move(missing)));
}

void PictureCache::adopt(std::vector<Raster> rasters) {
  for (Raster& raster : rasters) make_texture(raster);
#ifdef __GLIBC__
  // Rasterizing leaves much freed memory spread over the threads' heaps: hand it back.
  malloc_trim(0);
#endif
}

void PictureCache::end_pass() {
  ++pass_;
  std::erase_if(textures_, [&](auto& item) {
    if (item.second.last_used + kKeepPasses >= pass_) return false;
    bytes_ -= item.second.bytes;
    SDL_DestroyTexture(item.second.texture.texture);
    return true;
  });
}

}  // namespace kenali::sdl
