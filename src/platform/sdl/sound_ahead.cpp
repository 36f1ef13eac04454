// A decode's cost follows its sound's length, and names and questions differ: the dearest of
// the last few is the estimate, with a margin, for the budget is a frame's time that must not
// be overrun.
#include "platform/sdl/sound_ahead.h"

#include <algorithm>
#include <set>

namespace kenali::sdl {
namespace {

// A decode is expected to take this much longer than the dearest timed.
constexpr double kMargin = 1.25;

}  // namespace

void SoundAhead::plan(const std::vector<std::string>& wanted) {
  queue_.clear();
  std::set<std::string_view> seen;
  for (const std::string& asset : wanted) {
    if (!asset.empty() && seen.insert(asset).second) queue_.push_back(asset);
  }
  store_.keep_ahead({queue_.begin(), queue_.end()});
}

std::uint64_t SoundAhead::expected() const {
  const std::uint64_t dearest = *std::max_element(times_.begin(), times_.end());
  return static_cast<std::uint64_t>(static_cast<double>(dearest) * kMargin);
}

void SoundAhead::run(std::uint64_t budget) {
  if (store_.has_waiting()) {
    own_.clear();
    for (std::string& asset : store_.take_waiting()) own_.push_back(std::move(asset));
  }
  if (budget == 0 || (queue_.empty() && own_.empty())) return;
  const std::uint64_t begin = clock_();
  int decodes = 0;
  bool none_fitted = false;
  while ((!own_.empty() || !queue_.empty()) && decodes < kMostDecodes) {
    const std::uint64_t now = clock_();
    const std::uint64_t spent = now - begin;
    if (spent >= budget) break;
    if (times_.empty() ? decodes > 0 : expected() > budget - spent) {
      none_fitted = decodes == 0;
      break;
    }
    std::deque<std::string>& from = own_.empty() ? queue_ : own_;
    const std::string asset = std::move(from.front());
    from.pop_front();
    if (store_.get_ready(asset) != SoundStore::Got::decoded) continue;
    ++decodes;
    times_.push_back(clock_() - now);
    if (times_.size() > kTimesKept) times_.pop_front();
  }
  calls_without_room_ = none_fitted ? calls_without_room_ + 1 : 0;
  if (calls_without_room_ >= kForgetAfterCalls) {
    times_.clear();
    calls_without_room_ = 0;
  }
}

}  // namespace kenali::sdl
