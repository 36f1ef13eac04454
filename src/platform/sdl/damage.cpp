// Changed pictures mark the tiles of a coarse grid; runs of marked tiles become rectangles.
#include "platform/sdl/damage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace kenali::sdl {
namespace {

constexpr int kTile = 16;
// Past this share of the window, one full repaint is cheaper than many pieces.
constexpr double kMostPartial = 0.5;

struct CommandHash {
  std::size_t operator()(const DrawCommand& c) const {
    std::size_t h = std::hash<std::string_view>()(c.picture);
    for (float v : {c.where.x, c.where.y, c.where.w, c.where.h}) {
      h = h * 1000003u ^ std::hash<float>()(v);
    }
    return h * 31u + c.alpha * 4u + static_cast<unsigned>(c.flip);
  }
};

class TileGrid {
 public:
  TileGrid(int pixel_width, int pixel_height)
      : width_(pixel_width),
        height_(pixel_height),
        columns_((pixel_width + kTile - 1) / kTile),
        rows_((pixel_height + kTile - 1) / kTile),
        marked_(static_cast<std::size_t>(columns_ * rows_), false) {}

  // A picture's box, widened by a pixel for smoothing at its edges.
  void mark(const SDL_FRect& where) {
    const int left = std::max(0, static_cast<int>(std::floor(where.x)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(where.y)) - 1);
    const int right = std::min(width_, static_cast<int>(std::ceil(where.x + where.w)) + 1);
    const int bottom = std::min(height_, static_cast<int>(std::ceil(where.y + where.h)) + 1);
    if (left >= right || top >= bottom) return;
    for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
      for (int column = left / kTile; column <= (right - 1) / kTile; ++column) {
        marked_[static_cast<std::size_t>(row * columns_ + column)] = true;
      }
    }
  }

  Damage damage() const {
    Damage result;
    long long area = 0;
    // Rectangles whose bottom is the top of the row being read: a run lying exactly under one
    // of them joins it.
    std::vector<std::size_t> open, still_open;
    for (int row = 0; row < rows_; ++row) {
      still_open.clear();
      std::size_t next_open = 0;
      for (int column = 0; column < columns_;) {
        if (!marked_[static_cast<std::size_t>(row * columns_ + column)]) {
          ++column;
          continue;
        }
        int end = column;
        while (end < columns_ && marked_[static_cast<std::size_t>(row * columns_ + end)]) ++end;
        const int x = column * kTile;
        const int y = row * kTile;
        const SDL_Rect run{x, y, std::min(width_, end * kTile) - x,
                           std::min(height_, y + kTile) - y};
        area += static_cast<long long>(run.w) * run.h;
        // Both lists run from left to right, so the search goes on where it stopped.
        while (next_open < open.size() && result.parts[open[next_open]].x < run.x) ++next_open;
        if (next_open < open.size() && result.parts[open[next_open]].x == run.x &&
            result.parts[open[next_open]].w == run.w) {
          result.parts[open[next_open]].h += run.h;
          still_open.push_back(open[next_open]);
        } else {
          still_open.push_back(result.parts.size());
          result.parts.push_back(run);
        }
        column = end;
      }
      std::swap(open, still_open);
    }
    if (area > kMostPartial * width_ * height_) {
      result.everything = true;
      result.parts.clear();
    }
    return result;
  }

 private:
  int width_;
  int height_;
  int columns_;
  int rows_;
  std::vector<bool> marked_;
};

// Which entries of sequence form one longest increasing run: those outside it changed places.
std::vector<bool> longest_increasing(const std::vector<std::size_t>& sequence) {
  std::vector<std::size_t> tails;  // index into sequence of the smallest tail of each length
  std::vector<std::size_t> previous(sequence.size());
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    const auto place = std::lower_bound(
        tails.begin(), tails.end(), sequence[i],
        [&](std::size_t tail, std::size_t value) { return sequence[tail] < value; });
    previous[i] = place == tails.begin() ? i : *(place - 1);
    if (place == tails.end()) {
      tails.push_back(i);
    } else {
      *place = i;
    }
  }
  std::vector<bool> in_run(sequence.size(), false);
  if (tails.empty()) return in_run;
  for (std::size_t i = tails.back();; i = previous[i]) {
    in_run[i] = true;
    if (previous[i] == i) break;
  }
  return in_run;
}

}  // namespace

Damage damage_between(const std::vector<DrawCommand>& before_all,
                      const std::vector<DrawCommand>& after_all, int pixel_width,
                      int pixel_height) {
  TileGrid grid(pixel_width, pixel_height);
  // Batches of pieces (confetti) are in motion as a rule: a batch that changed at all damages
  // the boxes of all its pieces, before and after, with no search for the few that stayed.
  std::vector<const DrawCommand*> before, after;
  const auto pictures_only = [&](const std::vector<DrawCommand>& all,
                                 std::vector<const DrawCommand*>& pictures,
                                 std::vector<const DrawCommand*>& batches) {
    for (const DrawCommand& command : all) {
      if (command.pieces.empty()) {
        pictures.push_back(&command);
      } else {
        batches.push_back(&command);
      }
    }
  };
  std::vector<const DrawCommand*> batches_before, batches_after;
  pictures_only(before_all, before, batches_before);
  pictures_only(after_all, after, batches_after);
  bool batches_inside = true;
  for (const DrawCommand* batch : batches_after) {
    const auto same = std::find_if(batches_before.begin(), batches_before.end(),
                                   [&](const DrawCommand* b) { return *b == *batch; });
    if (same != batches_before.end()) {
      batches_before.erase(same);
      batches_inside = false;
      continue;
    }
    for (const DrawnPiece& piece : batch->pieces) grid.mark(piece.where);
  }
  for (const DrawCommand* batch : batches_before) {
    for (const DrawnPiece& piece : batch->pieces) grid.mark(piece.where);
  }
  // The same pictures in the same order, as on most frames with confetti: none damaged.
  if (std::equal(before.begin(), before.end(), after.begin(), after.end(),
                 [](const DrawCommand* a, const DrawCommand* b) { return *a == *b; })) {
    Damage damage = grid.damage();
    damage.batches_inside = batches_inside;
    return damage;
  }
  // Equal pictures are matched first to first, which keeps their order wherever it can be kept.
  std::unordered_map<DrawCommand, std::vector<std::size_t>, CommandHash> waiting;
  for (std::size_t i = before.size(); i-- > 0;) waiting[*before[i]].push_back(i);
  std::vector<std::size_t> matched_before;
  std::vector<const DrawCommand*> matched;
  std::vector<bool> stays(before.size(), false);
  for (const DrawCommand* command : after) {
    auto found = waiting.find(*command);
    if (found == waiting.end() || found->second.empty()) {
      grid.mark(command->where);
      continue;
    }
    matched_before.push_back(found->second.back());
    stays[found->second.back()] = true;
    found->second.pop_back();
    matched.push_back(command);
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!stays[i]) grid.mark(before[i]->where);
  }
  // Of two pictures that swapped places, at least one lies outside the longest run in order.
  const std::vector<bool> in_order = longest_increasing(matched_before);
  for (std::size_t i = 0; i < matched.size(); ++i) {
    if (!in_order[i]) grid.mark(matched[i]->where);
  }
  Damage damage = grid.damage();
  damage.batches_inside = batches_inside;
  return damage;
}

}  // namespace kenali::sdl
