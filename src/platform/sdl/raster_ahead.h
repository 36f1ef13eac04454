// Pictures made ahead: those of the screens a tap or Back can lead to are rasterized in the idle
// time between frames, a band of rows at a time, so that a change of screen finds them made.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sdl/picture_cache.h"
#include "platform/sdl/picture_raster.h"

namespace kenali::sdl {

// A picture of at least this many pixels is dear: a change of screen shows a preview of it
// rather than wait for it, and previews of it are made ahead first.
inline constexpr int kDearPixels = 256 * 256;
// A preview has a quarter of the picture's width and height: a sixteenth of its pixels.
inline constexpr int kPreviewShrink = 4;
bool is_dear(const PictureSize& picture);
PictureSize preview_of_size(const PictureSize& picture);
RasterRequest preview_of(const PictureSize& picture);

class RasterAhead {
 public:
  // The time now, in ticks (of any clock, as long as run() is given budgets in the same ticks).
  using Clock = std::function<std::uint64_t()>;
  // Starts the work of making one picture.
  using Start = std::function<std::unique_ptr<PictureWork>(RasterRequest)>;

  // By default the pictures come from the cache's own folder.
  RasterAhead(PictureCache& pictures, Clock clock, Start start = {});

  // The pictures wanted next, the likeliest first, in place of those asked for before: those
  // made already are marked as wanted, so the cache keeps them, the others are queued. A picture
  // that would only fit by freeing one on screen or one wanted here is left out. A dear picture
  // of which no size is made yet gets a preview first (see preview_of), all previews before
  // any picture at its own size, so that whichever screen comes next has something to show;
  // then the previews of the dear pictures of `farther` (screens two taps away: no more of
  // them), the dearest first; then the wanted pictures at their own sizes.
  void plan(const std::vector<PictureSize>& wanted, const std::vector<PictureSize>& farther = {});
  // Pictures on screen now in place of others (stand-ins): made right after the previews of the
  // screens one tap away, before anything else planned, and kept through new plans until they
  // are made or no longer asked for.
  void hurry(const std::vector<PictureSize>& on_screen);

  // Rasterizes until budget ticks have passed, in bands sized by how long the last ones took,
  // never starting one it expects to end past the budget, but for one band at each call, so
  // that the work goes on. A picture that cannot be made (its file not there yet,
  // say) is dropped quietly: it is made, or reported, when a screen shows it.
  void run(std::uint64_t budget);

  bool idle() const { return previews_.empty() && queue_.empty() && hurried_.empty() && !work_; }
  // What is still to be made, the next first (the picture being made included).
  std::vector<RasterRequest> queued() const;

 private:
  bool start_next();
  // The rows of the next band to fit in the ticks left of a call's budget; 0: none fits.
  int rows_within(std::uint64_t ticks, std::uint64_t budget, bool first_of_call) const;
  void timed(int rows, double ticks);

  // What a band of the picture being made costs, in ticks: the document, and each row.
  struct BandCost {
    int bands = 0;  // timed so far
    int first_rows = 0;
    double first_ticks = 0;
    double overhead = 0;
    double per_row = 0;
  };

  // What a row of the picture being made is expected to cost at least, in ticks: its width at
  // the pixels' cost in the last few pictures made at their own sizes (their documents left
  // out), on average. A picture's first bands, often its empty top, may cost far less a row
  // than the rows below them. Previews neither teach nor follow it.
  double learnt_per_row() const;
  void learn_from_made();
  static constexpr std::size_t kPicturesLearnt = 4;
  std::deque<double> pixel_ticks_;
  double picture_ticks_ = 0;  // spent on the picture being made

  PictureCache& pictures_;
  Clock clock_;
  Start start_;
  std::deque<RasterRequest> previews_;  // of the screens one tap away
  std::deque<RasterRequest> hurried_;
  std::deque<RasterRequest> queue_;    // the previews of those two taps away, then the rest
  bool working_on_preview_ = false;
  std::unique_ptr<PictureWork> work_;
  RasterRequest working_on_;
  BandCost cost_;
  std::uint64_t plan_uses_ = 0;  // the cache's count of uses when the plan was made
};

}  // namespace kenali::sdl
