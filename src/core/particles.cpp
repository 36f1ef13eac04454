// The confetti table. Pieces of all kinds share one count of ids, given in launch order, so the
// pieces that leave in a frame are reported in launch order by sorting them by id.
#include "core/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/degree_trig.h"

namespace kenali {
namespace {

void by_launch(std::vector<ParticleRemoval>& removed, std::size_t from) {
  std::sort(removed.begin() + static_cast<std::ptrdiff_t>(from), removed.end(),
            [](const ParticleRemoval& a, const ParticleRemoval& b) { return a.id < b.id; });
}

template <typename T>
void keep_only(std::vector<T>& values, const std::vector<double>& y) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (y[i] == y[i]) values[kept++] = values[i];
  }
  values.resize(kept);
}

}  // namespace

double Particle::speed() const { return std::hypot(hspeed, vspeed); }

double Particle::direction() const {
  const double degrees = std::atan2(-vspeed, hspeed) * (180.0 / std::numbers::pi);
  return degrees < 0 ? degrees + 360.0 : degrees;
}

ParticleLook look_of(const Particle& piece, Frame now) {
  const ParticleRule& rule = *piece.rule;
  ParticleLook look{piece.x, piece.y, 1, 1, piece.alpha, 0xFFFFFF};
  if (rule.colour_count > 0) {
    look.tint = rule.colours[static_cast<std::size_t>(piece.id % rule.colour_count)];
  }
  // Each piece starts its own cycles at a phase of its own, so a burst does not move in step.
  const Frame launched = piece.launched;
  const Frame age = now - launched + piece.id * 7;
  double size = 1;
  if (rule.emerge_frames > 0 && now - launched < rule.emerge_frames) {
    size = 0.35 + 0.65 * static_cast<double>(now - launched) / rule.emerge_frames;
  }
  const auto turn = [&](int frames) {
    return 360.0 * static_cast<double>(age % frames) / frames;
  };
  if (rule.swing_frames > 0) look.x += rule.swing * sin_degrees(turn(rule.swing_frames));
  if (rule.flutter_frames > 0) {
    // Turning about its long side, but never quite edge on, where it would all but vanish.
    const double c = cos_degrees(turn(rule.flutter_frames));
    look.yscale = (c < 0 ? -1 : 1) * (0.3 + 0.7 * std::fabs(c));
  }
  if (rule.twinkle_frames > 0) {
    const double glow = 0.5 + 0.5 * cos_degrees(turn(rule.twinkle_frames));
    size *= rule.twinkle + (1 - rule.twinkle) * glow;
  }
  if (rule.melts) {
    size *= std::max(0.0, piece.alpha);
    look.alpha = 1;
  }
  look.xscale = size;
  look.yscale *= size;
  return look;
}

Particle ParticleTable::Lane::piece(std::size_t i) const {
  return {x[i], y[i], hspeed[i], vspeed[i], alpha[i], fastest_fall[i], fade_at[i], launched[i], rule, id[i]};
}

void ParticleTable::Lane::take_out(std::size_t i) {
  x[i] = std::numeric_limits<double>::quiet_NaN();
  y[i] = x[i];
  ++removed;
}

void ParticleTable::Lane::close_gaps() {
  // The oldest pieces mostly leave first, so most gaps gather at the front: those are passed
  // over at once, and dropped in one move once they are half the lane.
  while (first < id.size() && gone(first)) {
    ++first;
    --removed;
  }
  if (first * 2 > id.size()) {
    const auto drop = [&](auto& values) {
      values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(first));
    };
    drop(x), drop(y), drop(hspeed), drop(vspeed), drop(alpha), drop(fastest_fall), drop(fade_at),
        drop(launched), drop(id), drop(beyond);
    first = 0;
  }
  if (removed * 2 > id.size() - first) {
    // y last: it tells the gaps.
    keep_only(x, y);
    keep_only(hspeed, y);
    keep_only(vspeed, y);
    keep_only(alpha, y);
  keep_only(fastest_fall, y);
    keep_only(fade_at, y);
    keep_only(launched, y);
    keep_only(id, y);
    keep_only(y, y);
    beyond.resize(id.size());
    removed = 0;
    first = 0;
  }
}

ParticleTable::Lane& ParticleTable::lane_of(const ParticleRule& rule) {
  for (Lane& lane : lanes_) {
    if (lane.rule == &rule) return lane;
  }
  Lane& lane = lanes_.emplace_back();
  lane.rule = &rule;
  return lane;
}

void ParticleTable::add(const ParticleRule& rule, int id, double x, double y, Frame now) {
  Lane& lane = lane_of(rule);
  lane.x.push_back(x);
  lane.y.push_back(y);
  lane.hspeed.push_back(0);
  lane.vspeed.push_back(0);
  lane.alpha.push_back(1);
  // The golden ratio's fraction of the id spreads the pieces evenly, whatever their number.
  const double share = static_cast<double>(id) * 0.6180339887498949;
  const double spread = rule.fall_spread * 2 * (share - std::floor(share) - 0.5);
  lane.fastest_fall.push_back(rule.fastest_fall * (1 + spread));
  // Its fade timer counts down from the next frame on and runs out in the delay-th.
  lane.fade_at.push_back(now + rule.fade_delay);
  lane.launched.push_back(now);
  lane.fade_in_order = rule.fly_lift <= 0;
  lane.id.push_back(id);
  lane.beyond.push_back(0);
  newest_ = &lane;
}

void ParticleTable::set_newest_motion(double speed, double direction_degrees) {
  double dx, dy;
  unit_vector(direction_degrees, dx, dy);
  newest_->hspeed.back() = speed * dx;
  newest_->vspeed.back() = speed * dy;
  const ParticleRule& rule = *newest_->rule;
  if (rule.fly_lift > 0 && -newest_->vspeed.back() < rule.fly_lift) {
    newest_->fade_at.back() = newest_->launched.back() + rule.puff_fade_delay;
  }
}

void ParticleTable::fade(Frame now, std::vector<ParticleRemoval>& faded) {
  const std::size_t from = faded.size();
  for (Lane& lane : lanes_) {
    const ParticleRule& rule = *lane.rule;
    const std::size_t before = faded.size();
    const std::size_t count = lane.id.size();
    const auto step = [&](std::size_t i) {
      if (lane.gone(i) || now < lane.fade_at[i]) return;
      lane.alpha[i] -= rule.fade_step;
      if (lane.alpha[i] <= 0) {
        faded.push_back({lane.rule, lane.id[i], lane.x[i], lane.y[i]});
        lane.take_out(i);
      }
    };
    // Launched in order, a lane's pieces reach the kind's delay in order too: those at the front.
    std::size_t i = lane.first;
    for (; i < count && lane.launched[i] + rule.fade_delay <= now; ++i) step(i);
    if (!lane.fade_in_order) {
      // Behind them only puffs fade, and only those launched in the frames a puff takes to
      // melt: the older ones have all gone.
      const Frame melt = static_cast<Frame>(std::ceil(1 / rule.fade_step)) + 1;
      const auto newest_gone = lane.launched.begin() + static_cast<std::ptrdiff_t>(i);
      i = static_cast<std::size_t>(
          std::lower_bound(newest_gone, lane.launched.end(), now - rule.puff_fade_delay - melt) -
          lane.launched.begin());
      for (; i < count && lane.launched[i] + rule.puff_fade_delay <= now; ++i) step(i);
    }
    // A kind whose pieces melt in the air may lose none off the screen: its gaps close here.
    if (faded.size() > before) lane.close_gaps();
  }
  by_launch(faded, from);
}

namespace {

struct Motion {
  double kept, push, gravity, half, width, height;
};

// One plain loop over numbers without branches, which the compiler runs two or four pieces at
// a time. Gaps move too, unseen: that is cheaper than skipping them. beyond is how far a piece
// lies past the area's nearest edge: above 0 exactly when it lies entirely outside; a gap's is
// not a number, which no comparison finds above 0. Plain paper (no air) skips the air's steps,
// which would leave its numbers as they are.
template <bool kAir>
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
std::size_t move_all(const Motion m, std::size_t count, double* __restrict x,
                     double* __restrict y, double* __restrict hspeed, double* __restrict vspeed,
                     const double* __restrict fastest, double* __restrict beyond,
                     std::size_t* __restrict leaving) {
  const double kept = m.kept, push = m.push, gravity = m.gravity, half = m.half;
  const double width = m.width, height = m.height;
  long outside = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double h = hspeed[i];
    double v = vspeed[i] + gravity;
    if constexpr (kAir) {
      h = h * kept + push;
      const double f = fastest[i];
      v = f < v ? f : v;
      hspeed[i] = h;
    }
    vspeed[i] = v;
    const double nx = x[i] + h;
    const double ny = y[i] + v;
    x[i] = nx;
    y[i] = ny;
    const double left = -(nx + half), right = (nx - half) - width;
    const double top = -(ny + half), bottom = (ny - half) - height;
    const double across = left > right ? left : right;
    const double down = top > bottom ? top : bottom;
    const double past = across > down ? across : down;
    beyond[i] = past;
    outside += past > 0;
  }
  // The pieces now outside, by index: most frames none, and the oldest, at the front, most often.
  std::size_t found = 0;
  for (std::size_t i = 0; found < static_cast<std::size_t>(outside); ++i) {
    leaving[found] = i;
    found += beyond[i] > 0;
  }
  return found;
}

}  // namespace

void ParticleTable::move(double width, double height, std::vector<ParticleRemoval>& outside) {
  const std::size_t from = outside.size();
  for (Lane& lane : lanes_) {
    const ParticleRule& rule = *lane.rule;
    const Motion motion{rule.sideways_kept, rule.breeze * (1 - rule.sideways_kept), rule.gravity,
                        rule.size / 2, width, height};
    const std::size_t begin = lane.first;
    const std::size_t count = lane.id.size() - begin;
    lane.leaving.resize(count + 1);
    const bool air =
        rule.sideways_kept != 1 || !std::isinf(rule.fastest_fall) || rule.breeze != 0;
    const std::size_t found = (air ? move_all<true> : move_all<false>)(
        motion, count, lane.x.data() + begin, lane.y.data() + begin, lane.hspeed.data() + begin,
        lane.vspeed.data() + begin, lane.fastest_fall.data() + begin, lane.beyond.data() + begin,
        lane.leaving.data());
    for (std::size_t k = 0; k < found; ++k) {
      const std::size_t at = begin + lane.leaving[k];
      outside.push_back({lane.rule, lane.id[at], lane.x[at], lane.y[at]});
      lane.take_out(at);
    }
    if (found > 0) lane.close_gaps();
  }
  by_launch(outside, from);
}

void ParticleTable::clear() {
  lanes_.clear();
  newest_ = nullptr;
}

std::size_t ParticleTable::live() const {
  std::size_t count = 0;
  for (const Lane& lane : lanes_) count += lane.id.size() - lane.first - lane.removed;
  return count;
}

std::size_t ParticleTable::held() const {
  std::size_t count = 0;
  for (const Lane& lane : lanes_) count += lane.id.size();
  return count;
}

std::vector<Particle> ParticleTable::pieces() const {
  std::vector<Particle> all;
  for_each_kind([&](const ParticleRule&, const std::vector<Particle>& pieces) {
    all.insert(all.end(), pieces.begin(), pieces.end());
  });
  std::sort(all.begin(), all.end(), [](const Particle& a, const Particle& b) { return a.id < b.id; });
  return all;
}

}  // namespace kenali
