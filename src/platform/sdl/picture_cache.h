// Pictures as textures, rasterized from their SVG at the pixel size they are shown at.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/sdl/picture_raster.h"

namespace kenali::sdl {

struct Texture {
  SDL_Texture* texture = nullptr;
  bool opaque = false;  // no transparent pixel at all, so it can be copied without blending
};

struct PictureSize {
  std::string_view name;
  int width;
  int height;
};

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, std::filesystem::path pictures_folder);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture (a name below the pictures folder, without ".svg") at width x height pixels.
  // A picture that cannot be loaded gives a null texture and one warning, the first time.
  // With stand_in, a copy at another size is returned rather than rasterizing a new one
  // (while the window is being resized).
  Texture get(std::string_view name, int width, int height, bool stand_in = false);

  // Rasterizes, all at once, those of these pictures that are not made yet.
  void prepare(const std::vector<PictureSize>& pictures);
  // Keeps a picture that is on screen, painted or not; false when it is not made yet.
  bool keep(const PictureSize& picture);
  // Takes over rasters made beforehand.
  void adopt(std::vector<Raster> rasters);

  // Ends a drawing pass (a frame, painted or not); textures unused for a while are freed.
  void end_pass();

  std::size_t size() const { return textures_.size(); }
  // The textures' pixels held, in bytes.
  std::size_t bytes() const { return bytes_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  // Keys are compared through views, so looking one up allocates nothing.
  struct Key {
    std::string name;
    int width;
    int height;
  };
  struct KeyView {
    std::string_view name;
    int width;
    int height;
    KeyView(const Key& key) : name(key.name), width(key.width), height(key.height) {}
    KeyView(std::string_view n, int w, int h) : name(n), width(w), height(h) {}
    friend bool operator<(const KeyView& a, const KeyView& b) {
      return std::tie(a.name, a.width, a.height) < std::tie(b.name, b.width, b.height);
    }
  };
  struct KeyOrder {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const { return a < b; }
  };
  struct Entry {
    Texture texture;
    std::size_t bytes = 0;
    std::uint64_t last_used = 0;
  };

  Texture make_texture(Raster& raster);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<Key, Entry, KeyOrder> textures_;
  std::set<std::string, std::less<>> broken_;
  std::uint64_t pass_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace kenali::sdl
