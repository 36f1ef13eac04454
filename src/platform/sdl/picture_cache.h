// Pictures as textures, rasterized from their SVG at the pixel size they are shown at, kept
// within a budget of bytes: when it is full, the pictures used longest ago go first, never one
// that is on the screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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

// The budget for a window of that many pixels: twelve times the canvas's pixels at that size,
// room for the pictures of the busiest screen and of every screen it leads to (about ten and a
// half canvases: the main menu, the title, and the six category menus with their backgrounds
// and mode pictures), at most 192 MiB.
std::size_t picture_budget(int pixel_width, int pixel_height);

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, std::filesystem::path pictures_folder);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture (a name below the pictures folder, without ".svg") at width x height pixels.
  // A picture that cannot be loaded gives a null texture and one warning, the first time; one
  // whose file is missing is looked for again at the next call.
  // With stand_in, a copy at another size is returned rather than rasterizing a new one
  // (while the window is being resized).
  Texture get(std::string_view name, int width, int height, bool stand_in = false);

  // Rasterizes, all at once, those of these pictures that are not made yet.
  void prepare(const std::vector<PictureSize>& pictures);
  // Keeps a picture that is on screen, painted or not; false when it is not made yet.
  bool keep(const PictureSize& picture);
  // Marks a picture as wanted soon, without it being on screen; false when it is not made yet.
  bool touch(const PictureSize& picture);
  // Takes over rasters made beforehand.
  void adopt(std::vector<Raster> rasters);
  // Takes over one raster made beforehand, when it is a picture; a failed one is dropped quietly.
  void add(Raster raster);
  bool has(const PictureSize& picture) const;

  // Whether any size of the picture is made (one that can stand in for it).
  bool has_any(std::string_view name) const;
  // Draws these pictures, until each is made at its size, with another size of it in its
  // place (stretched), in place of those given before; they are never rasterized in a pass. A
  // picture too dear to make at a change of screen is shown so, and made between frames.
  void stand_in(const std::vector<PictureSize>& pictures);
  bool stands_in() const { return !standing_in_.empty(); }
  // True, once, after a picture that had a stand-in was made.
  bool take_refined() { return std::exchange(refined_, false); }

  // Ends a drawing pass (a frame, painted or not).
  void end_pass();

  // Bytes of textures the cache may hold beyond those on screen.
  void set_budget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  // The count of uses so far: pictures kept, touched or made from now on have a later one.
  std::uint64_t uses() const { return uses_; }
  // Whether a picture of that many bytes fits without freeing one that is on screen or was used
  // after uses() was `since`.
  bool room_for(std::size_t bytes, std::uint64_t since) const;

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
    std::uint64_t last_used = 0;  // a count of uses
    std::uint64_t last_pass = 0;  // the last pass it was on screen in; 0: never
  };

  Texture make_texture(Raster& raster);
  void use(Entry& entry, bool on_screen);
  bool on_screen(const Entry& entry) const {
    return entry.last_pass != 0 && entry.last_pass + 1 >= pass_;
  }
  // Frees the pictures used longest ago, off screen, until the cache is within its budget.
  void make_room();

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<Key, Entry, KeyOrder> textures_;
  std::set<std::string, std::less<>> broken_;  // there, but cannot be read
  std::set<std::string, std::less<>> said_;    // warned about once
  std::set<Key, KeyOrder> standing_in_;
  bool refined_ = false;
  std::uint64_t pass_ = 1;
  std::uint64_t uses_ = 0;
  std::size_t bytes_ = 0;
  std::size_t budget_;
};

}  // namespace kenali::sdl
