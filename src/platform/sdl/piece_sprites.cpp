// A sprite is the picture's texture copied once into a render target, scaled (smoothly) and
// tinted on the way, then read back; pieces then differ only in place.
#include "platform/sdl/piece_sprites.h"

namespace kenali::sdl {
namespace {

// Some hundreds are in use on a confetti screen (kinds x colours x sizes x two sides); past
// this many, they are all made again as needed, which keeps a long session bounded.
constexpr std::size_t kMostSprites = 8192;

std::uint64_t key_of(std::uint64_t picture, SDL_Color tint, int width, int height, bool flipped) {
  return (static_cast<std::uint64_t>(tint.r) << 16 | static_cast<std::uint64_t>(tint.g) << 8 |
          tint.b) |
         static_cast<std::uint64_t>(tint.a) << 24 |
         static_cast<std::uint64_t>(height & 0xFFF) << 32 |
         static_cast<std::uint64_t>(width & 0xFFF) << 44 |
         static_cast<std::uint64_t>(flipped) << 56 | picture << 57;
}

std::size_t slot_of(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

bool make_sprite(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Color tint, int width,
                 int height, bool flipped, std::vector<std::uint32_t>& pixels) {
  SDL_Texture* sprite =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!sprite) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, sprite) != 0) {
    SDL_DestroyTexture(sprite);
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Copied, not blended: the sprite keeps the picture's own opacity at every pixel.
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(picture, tint.a);
  const SDL_Rect all{0, 0, width, height};
  SDL_RenderCopyEx(renderer, picture, nullptr, &all, 0, nullptr,
                   flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, 255);
  pixels.resize(static_cast<std::size_t>(width) * height);
  const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         pixels.data(), width * 4) == 0;
  SDL_SetRenderTarget(renderer, target);
  SDL_DestroyTexture(sprite);
  return read;
}

}  // namespace

void PieceSprites::drop() {
  pictures_.clear();
  chosen_ = 0;
  entries_.clear();
  images_.clear();
}

void PieceSprites::use(const std::string& picture, int width, int height) {
  if (images_.size() > kMostSprites) drop();
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    const Slot& slot = pictures_[i];
    if (slot.width == width && slot.height == height && slot.picture == picture) {
      chosen_ = i + 1;
      return;
    }
  }
  // A picture's slot is part of each of its sprites' keys, which holds 127 of them; the
  // pictures of a screen are few, so running out means a long session: start again.
  if (pictures_.size() >= 127) drop();
  pictures_.push_back({picture, width, height});
  chosen_ = pictures_.size();
}

const PieceImage* PieceSprites::find(std::uint64_t key) const {
  if (entries_.empty()) return nullptr;
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t slot = slot_of(key, mask);; slot = (slot + 1) & mask) {
    if (entries_[slot].key == key) return entries_[slot].image;
    if (entries_[slot].key == 0) return nullptr;
  }
}

void PieceSprites::add(std::uint64_t key, PieceImage image) {
  images_.push_back(std::move(image));
  // Kept at most half full, so that a search ends soon on a free entry.
  if (images_.size() * 2 > entries_.size()) {
    std::vector<Entry> entries(std::max<std::size_t>(1024, entries_.size() * 2), Entry{0, nullptr});
    const std::size_t mask = entries.size() - 1;
    for (const Entry& entry : entries_) {
      if (entry.key == 0) continue;
      std::size_t slot = slot_of(entry.key, mask);
      while (entries[slot].key != 0) slot = (slot + 1) & mask;
      entries[slot] = entry;
    }
    entries_ = std::move(entries);
  }
  const std::size_t mask = entries_.size() - 1;
  std::size_t slot = slot_of(key, mask);
  while (entries_[slot].key != 0) slot = (slot + 1) & mask;
  entries_[slot] = {key, &images_.back()};
}

const PieceImage* PieceSprites::sprite(SDL_Renderer* renderer, SDL_Texture* picture,
                                       SDL_Color tint, int width, int height, bool flipped) {
  if (chosen_ == 0 || width < 1 || height < 1 || width > 0xFFF || height > 0xFFF) return nullptr;
  // Never 0, since the chosen picture's slot counts from 1.
  const std::uint64_t key = key_of(chosen_, tint, width, height, flipped);
  if (const PieceImage* found = find(key)) return found;
  std::vector<std::uint32_t> pixels;
  if (!make_sprite(renderer, picture, tint, width, height, flipped, pixels)) return nullptr;
  add(key, make_piece_image(pixels.data(), width, height, width));
  return &images_.back();
}

}  // namespace kenali::sdl
