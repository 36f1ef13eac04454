// A band costs the time to read the whole document (the same for any band of it) and time in
// proportion to its rows. Pictures differ in both, so each picture's first two bands, of the
// fewest rows and of twice as many, tell the two apart; the rows that fit in what is left of a
// budget follow from them, and each band after corrects the cost of a row.
#include "platform/sdl/raster_ahead.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace kenali::sdl {
namespace {

constexpr int kFewestRows = 8;
// A band is sized to end within this share of what is left, for the cost varies across rows.
constexpr double kAim = 0.8;
constexpr std::size_t kBytesPerPixel = 4;

bool same(const RasterRequest& a, const RasterRequest& b) {
  return a.name == b.name && a.width == b.width && a.height == b.height;
}

}  // namespace

bool is_dear(const PictureSize& picture) {
  return static_cast<long long>(picture.width) * picture.height >= kDearPixels;
}

PictureSize preview_of_size(const PictureSize& picture) {
  return {picture.name, std::max(1, picture.width / kPreviewShrink),
          std::max(1, picture.height / kPreviewShrink)};
}

RasterRequest preview_of(const PictureSize& picture) {
  const PictureSize preview = preview_of_size(picture);
  return {std::string(preview.name), preview.width, preview.height};
}

RasterAhead::RasterAhead(PictureCache& pictures, Clock clock, Start start)
    : pictures_(pictures), clock_(std::move(clock)), start_(std::move(start)) {
  if (!start_) {
    start_ = [folder = pictures_.folder()](RasterRequest request) {
      return start_picture(folder, std::move(request));
    };
  }
}

void RasterAhead::plan(const std::vector<PictureSize>& wanted,
                       const std::vector<PictureSize>& farther) {
  plan_uses_ = pictures_.uses();
  previews_.clear();
  queue_.clear();
  std::set<std::tuple<std::string_view, int, int>> seen;
  std::set<std::string_view> previewed;
  bool working_on_wanted = false;
  const auto wants = [&](RasterRequest request, std::deque<RasterRequest>& into) {
    if (work_ && same(working_on_, request)) {
      working_on_wanted = true;
    } else {
      into.push_back(std::move(request));
    }
  };
  std::deque<RasterRequest> full;
  for (const PictureSize& picture : wanted) {
    if (picture.width < 1 || picture.height < 1) continue;
    if (!seen.emplace(picture.name, picture.width, picture.height).second) continue;
    if (pictures_.touch(picture)) continue;
    // A preview made earlier is wanted as much as the picture, until the picture is made.
    if (is_dear(picture)) pictures_.touch(preview_of_size(picture));
    if (is_dear(picture) && !pictures_.has_any(picture.name) &&
        previewed.insert(picture.name).second) {
      wants(preview_of(picture), previews_);
    }
    wants({std::string(picture.name), picture.width, picture.height}, full);
  }
  // Two taps away, the dearest first: backgrounds before buttons.
  std::vector<PictureSize> far;
  for (const PictureSize& picture : farther) {
    if (!is_dear(picture) || pictures_.has(picture)) continue;
    if (pictures_.touch(preview_of_size(picture)) || pictures_.has_any(picture.name)) continue;
    if (previewed.insert(picture.name).second) far.push_back(picture);
  }
  std::stable_sort(far.begin(), far.end(), [](const PictureSize& a, const PictureSize& b) {
    return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
  });
  for (const PictureSize& picture : far) wants(preview_of(picture), queue_);
  for (RasterRequest& request : full) queue_.push_back(std::move(request));
  for (const RasterRequest& request : hurried_) {
    if (work_ && same(working_on_, request)) working_on_wanted = true;
  }
  if (work_ && !working_on_wanted) work_.reset();
}

void RasterAhead::hurry(const std::vector<PictureSize>& on_screen) {
  hurried_.clear();
  bool working_on_one = false;
  for (const PictureSize& picture : on_screen) {
    if (picture.width < 1 || picture.height < 1 || pictures_.has(picture)) continue;
    RasterRequest request{std::string(picture.name), picture.width, picture.height};
    if (work_ && same(working_on_, request)) {
      working_on_one = true;
      continue;
    }
    hurried_.push_back(std::move(request));
  }
  // What is on screen comes before what may be shown (but the previews of the screens next to
  // it, which cost little): a picture being made at its own size gives way.
  if (work_ && !working_on_one && !working_on_preview_ && !hurried_.empty()) {
    queue_.push_front(std::move(working_on_));
    work_.reset();
  }
}

std::vector<RasterRequest> RasterAhead::queued() const {
  std::vector<RasterRequest> all;
  if (work_) all.push_back(working_on_);
  all.insert(all.end(), previews_.begin(), previews_.end());
  all.insert(all.end(), hurried_.begin(), hurried_.end());
  all.insert(all.end(), queue_.begin(), queue_.end());
  return all;
}

bool RasterAhead::start_next() {
  while (!previews_.empty() || !hurried_.empty() || !queue_.empty()) {
    // A picture on screen is made whatever the budget: it is shown either way.
    const bool preview = !previews_.empty();
    const bool on_screen = !preview && !hurried_.empty();
    std::deque<RasterRequest>& from = preview ? previews_ : on_screen ? hurried_ : queue_;
    RasterRequest request = std::move(from.front());
    from.pop_front();
    if (pictures_.touch({request.name, request.width, request.height})) continue;  // made since
    std::unique_ptr<PictureWork> work = start_(request);
    if (!work || work->width() < 1 || work->height() < 1 || work->rows_left() < 1) continue;
    const std::size_t bytes =
        static_cast<std::size_t>(work->width()) * work->height() * kBytesPerPixel;
    if (!on_screen && !pictures_.room_for(bytes, plan_uses_)) continue;
    work_ = std::move(work);
    working_on_ = std::move(request);
    working_on_preview_ = preview;
    cost_ = {};
    picture_ticks_ = 0;
    return true;
  }
  return false;
}

int RasterAhead::rows_within(std::uint64_t ticks, std::uint64_t budget, bool first_of_call) const {
  const int left = work_->rows_left();
  // A picture's first band shows the fewest rows it makes at a time.
  const int fewest = std::min(std::max(kFewestRows, cost_.first_rows), left);
  const double room = static_cast<double>(ticks) * kAim;
  // Nothing tells what a picture's first band costs: it is made at the start of a call, or
  // with half the call's budget left.
  if (cost_.bands == 0) return first_of_call || 2 * ticks >= budget ? fewest : 0;
  // The second, of twice the rows, costs at most twice as much.
  if (cost_.bands == 1) {
    if (!first_of_call && 2 * cost_.first_ticks > room) return 0;
    return std::min(2 * cost_.first_rows, left);
  }
  const double per_row = std::max(cost_.per_row, learnt_per_row());
  double rows = (room - cost_.overhead) / per_row;
  // A band that must run past the budget anyway, the document alone taking longer, is at least
  // worth the budget's time in rows.
  if (rows < fewest && first_of_call) rows = room / per_row;
  if (rows < fewest) return first_of_call ? fewest : 0;
  return rows >= left ? left : static_cast<int>(rows);
}

double RasterAhead::learnt_per_row() const {
  if (pixel_ticks_.empty() || !work_ || working_on_preview_) return 0;
  double sum = 0;
  for (const double ticks : pixel_ticks_) sum += ticks;
  return sum / static_cast<double>(pixel_ticks_.size()) * work_->width();
}

void RasterAhead::learn_from_made() {
  const double pixels = static_cast<double>(work_->width()) * work_->height();
  // One band tells nothing of rows apart; a preview's rows, a quarter as wide, have as much in
  // them as the picture's.
  if (pixels <= 0 || cost_.bands < 2 || working_on_preview_) return;
  const double rows_ticks = picture_ticks_ - cost_.bands * cost_.overhead;
  pixel_ticks_.push_back(std::max(0.0, rows_ticks) / pixels);
  if (pixel_ticks_.size() > kPicturesLearnt) pixel_ticks_.pop_front();
}

void RasterAhead::timed(int rows, double ticks) {
  picture_ticks_ += ticks;
  if (cost_.bands == 0) {
    cost_.first_rows = rows;
    cost_.first_ticks = ticks;
  } else if (cost_.bands == 1 && rows > cost_.first_rows) {
    const double per_row = (ticks - cost_.first_ticks) / (rows - cost_.first_rows);
    // Timing noise may make the larger band no dearer: a row then costs at least a tenth of
    // the band's share.
    cost_.per_row = std::max(per_row, 0.1 * ticks / rows);
    cost_.overhead = std::max(0.0, cost_.first_ticks - cost_.first_rows * cost_.per_row);
  } else if (cost_.bands >= 1) {
    const double per_row =
        cost_.bands == 1 ? ticks / rows : std::max(0.0, ticks - cost_.overhead) / rows;
    cost_.per_row = cost_.bands == 1 ? per_row : (cost_.per_row + per_row) / 2;
    if (cost_.per_row <= 0) cost_.per_row = std::max(1.0, ticks) / rows;
  }
  ++cost_.bands;
}

void RasterAhead::run(std::uint64_t budget) {
  if (budget == 0) return;
  const std::uint64_t begin = clock_();
  bool first = true;
  while (true) {
    if (!work_ && !start_next()) return;
    const std::uint64_t now = clock_();
    const std::uint64_t spent = now - begin;
    if (spent >= budget && !first) return;
    const int rows = rows_within(budget - std::min(budget, spent), budget, first);
    if (rows == 0) return;
    // A picture makes whole bands of its own: the rows made may be more than those asked for.
    const int left = work_->rows_left();
    work_->rasterize(rows);
    timed(left - work_->rows_left(), static_cast<double>(clock_() - now));
    first = false;
    if (work_->rows_left() == 0) {
      learn_from_made();
      pictures_.add(work_->take());
      work_.reset();
    }
  }
}

}  // namespace kenali::sdl
