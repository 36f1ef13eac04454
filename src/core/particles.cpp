// The confetti table. Pieces of all kinds share one count of ids, given in launch order, so the
// pieces that leave in a frame are reported in launch order by sorting them by id.
#include "core/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/degree_trig.h"

namespace kenali {
namespace {

void by_launch(std::vector<ParticleRemoval>& removed, std::size_t from) {
  std::sort(removed.begin() + static_cast<std::ptrdiff_t>(from), removed.end(),
            [](const ParticleRemoval& a, const ParticleRemoval& b) { return a.id < b.id; });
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
  if (rule.emerge_frames > 0 && now - launched < 2 * rule.emerge_frames) {
    // It grows with its age and with how far it has come from the mouth (its throw's own
    // way, without the air), so that the slow pieces still close to the popper stay specks.
    const auto t = static_cast<double>(now - launched);
    const double rising = piece.vspeed - rule.gravity * t;
    const double come = std::hypot(piece.hspeed * t, rising * t + rule.gravity * t * (t + 1) / 2);
    constexpr double kOutOfTheMouth = 48;  // pixels
    size = 0.08 + 0.92 * std::min({1.0, t / rule.emerge_frames, come / kOutOfTheMouth});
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

void ParticleTable::Lane::take_out(std::size_t i) {
  x[i] = std::numeric_limits<double>::quiet_NaN();
  y[i] = x[i];
  ++removed;
}

void ParticleTable::Lane::close_gaps() {
  // Most gaps gather at the front, where the oldest pieces leave: those are passed over at
  // once, and dropped in one move once they are half the lane.
  while (first < id.size() && gone(first)) {
    ++first;
    --removed;
  }
  if (first * 2 > id.size()) {
    const auto drop = [&](auto& values) {
      values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(first));
    };
    drop(x), drop(y), drop(hspeed), drop(vspeed), drop(fastest_fall), drop(push), drop(launched),
        drop(id), drop(beyond);
    first = 0;
  }
  if (removed * 2 > id.size() - first) {
    // Every piece is copied down to the next free place, which moves on past the live ones
    // only: where the gaps fall is no branch to foresee.
    std::size_t kept = 0;
    for (std::size_t i = first; i < id.size(); ++i) {
      const double at_y = y[i];
      x[kept] = x[i];
      y[kept] = at_y;
      hspeed[kept] = hspeed[i];
      vspeed[kept] = vspeed[i];
      fastest_fall[kept] = fastest_fall[i];
      push[kept] = push[i];
      launched[kept] = launched[i];
      id[kept] = id[i];
      kept += at_y == at_y;
    }
    resize(kept);
    removed = 0;
    first = 0;
  }
}

ParticleTable::Kind& ParticleTable::kind_of(const ParticleRule& rule) {
  for (Kind& kind : kinds_) {
    if (kind.rule == &rule) return kind;
  }
  Kind& kind = kinds_.emplace_back();
  kind.rule = &rule;
  kind.flyers.fade_delay = rule.fade_delay;
  kind.puffs.vanishes = true;
  // A step that takes nothing away never ends: such pieces leave only off the screen.
  double opacity = 1;
  kind.opacity_after.push_back(opacity);
  if (rule.fade_step > 0) {
    while ((opacity -= rule.fade_step) > 0) kind.opacity_after.push_back(opacity);
  }
  return kind;
}

Particle ParticleTable::piece(const Kind& kind, const Lane& lane, std::size_t i) const {
  Particle piece{lane.x[i],
                 lane.y[i],
                 lane.hspeed[i],
                 lane.vspeed[i],
                 1,
                 lane.fastest_fall[i],
                 lane.push[i],
                 lane.launched[i] + lane.fade_delay,
                 lane.launched[i],
                 kind.rule,
                 lane.id[i]};
  if (faded_in_ >= piece.fade_at) {
    const auto steps = static_cast<std::size_t>(faded_in_ - piece.fade_at + 1);
    piece.alpha = kind.opacity_after[std::min(steps, kind.opacity_after.size() - 1)];
  }
  return piece;
}

std::vector<Particle> ParticleTable::pieces_of(const Kind& kind) const {
  // The two lanes are each in launch order: merged by id.
  std::vector<Particle> pieces;
  const Lane& a = kind.flyers;
  const Lane& b = kind.puffs;
  std::size_t i = a.first, j = b.first;
  while (true) {
    while (i < a.id.size() && a.gone(i)) ++i;
    while (j < b.id.size() && b.gone(j)) ++j;
    const bool more_a = i < a.id.size(), more_b = j < b.id.size();
    if (!more_a && !more_b) break;
    if (more_a && (!more_b || a.id[i] < b.id[j])) {
      pieces.push_back(piece(kind, a, i++));
    } else {
      pieces.push_back(piece(kind, b, j++));
    }
  }
  return pieces;
}

void ParticleTable::Lane::resize(std::size_t count) {
  x.resize(count), y.resize(count), hspeed.resize(count), vspeed.resize(count);
  fastest_fall.resize(count), push.resize(count), launched.resize(count), id.resize(count);
  beyond.resize(count);
}

namespace {

// What a kind's launch takes from its rule.
struct Throw {
  double fall_spread, breeze_spread, fastest_fall, breeze, breeze_share, fly_sideways, fly_up, lift;
  bool left, both;
};

// The new pieces' velocities and own numbers, in one plain loop the compiler runs several
// pieces at a time (as move_all). A puff is a piece too slow to fly on, for a kind with puffs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void throw_all(const Throw t, int first_id, std::size_t count, const double* __restrict speeds,
               const double* __restrict dx, const double* __restrict dy,
               double* __restrict hspeed, double* __restrict vspeed,
               double* __restrict fastest_fall, double* __restrict push,
               std::int64_t* __restrict puff) {
  // The golden ratio's fraction of the id spreads the pieces evenly, whatever their number;
  // the plastic number's spreads them as evenly, and apart from the other. Ids count up from
  // 1, so a share is never below 0 and never as much as 2^31: its whole part (floor's) is the
  // whole number it cuts down to, which takes no call.
  const auto spread = [](double share, double by) {
    const double whole = static_cast<double>(static_cast<std::int32_t>(share));
    return by * 2 * (share - whole - 0.5);
  };
  const std::int64_t puffs = t.fly_sideways > 0 || t.fly_up > 0;
  // No least speed asked for: none too slow, whatever the way it is thrown.
  const double least_sideways =
      t.fly_sideways > 0 ? t.fly_sideways : -std::numeric_limits<double>::infinity();
  const double least_up = t.fly_up > 0 ? t.fly_up : -std::numeric_limits<double>::infinity();
  const double mirror = t.left ? -1 : 1;
  const int both = t.both ? 1 : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int whole_id = first_id + static_cast<int>(i);
    const double id = static_cast<double>(whole_id);
    const double h = speeds[i] * dx[i];
    const double v = speeds[i] * dy[i];  // below 0 upward
    vspeed[i] = v * t.lift;
    // Mirrored or not, exact: a sign at most.
    const double side = mirror * static_cast<double>(1 - 2 * (both & (whole_id >> 3)));
    hspeed[i] = h * side;
    puff[i] = puffs & static_cast<std::int64_t>((h < least_sideways) | (-v < least_up));
    const double falls = spread(id * 0.6180339887498949, t.fall_spread);
    fastest_fall[i] = t.fastest_fall * (1 + falls);
    const double drifts = spread(id * 0.7548776662466927, t.breeze_spread);
    // A burst thrown both ways: each half's breeze blows along its own throw.
    push[i] = t.breeze * (1 + drifts) * t.breeze_share * (t.both ? side : 1);
  }
}

}  // namespace

void ParticleTable::launch(const ParticleRule& rule, int first_id, double x, double y, Frame now,
                           std::span<const double> speeds, std::span<const double> directions) {
  Kind& kind = kind_of(rule);
  const std::size_t count = speeds.size();
  Throws& t = throws_;
  t.dx.resize(count), t.dy.resize(count), t.hspeed.resize(count), t.vspeed.resize(count);
  t.fastest_fall.resize(count), t.push.resize(count), t.puff.resize(count);
  unit_vectors(directions.data(), count, t.dx.data(), t.dy.data());
  throw_all({rule.fall_spread, rule.breeze_spread, rule.fastest_fall, rule.breeze,
             1 - rule.sideways_kept, rule.fly_sideways, rule.fly_up, rule.lift, rule.thrown_left, rule.thrown_both},
            first_id, count, speeds.data(), t.dx.data(), t.dy.data(), t.hspeed.data(),
            t.vspeed.data(), t.fastest_fall.data(), t.push.data(), t.puff.data());
  // Each piece is written to the end of both lanes, and the one it belongs to grows by it: no
  // branch on the unforeseeable choice. A kind without puffs needs no second lane.
  const bool puffs = rule.fly_sideways > 0 || rule.fly_up > 0;
  Lane& flyers = kind.flyers;
  Lane& puff = kind.puffs;
  std::size_t f = flyers.id.size(), p = puff.id.size();
  flyers.resize(f + count);
  if (puffs) puff.resize(p + count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto write = [&](Lane& lane, std::size_t at) {
      lane.x[at] = x;
      lane.y[at] = y;
      lane.hspeed[at] = t.hspeed[i];
      lane.vspeed[at] = t.vspeed[i];
      lane.fastest_fall[at] = t.fastest_fall[i];
      lane.push[at] = t.push[i];
      // Its fade timer counts down from the next frame on and runs out in the delay-th.
      lane.launched[at] = now;
      lane.id[at] = first_id + static_cast<int>(i);
    };
    write(flyers, f);
    if (puffs) write(puff, p);
    f += 1 - t.puff[i];
    p += t.puff[i];
  }
  if (puffs) {
    flyers.resize(f);
    puff.resize(p);
  }
}

void ParticleTable::fade_out(const Kind& kind, Lane& lane, Frame now,
                             std::vector<ParticleRemoval>* faded) {
  // A piece fades out in the step that takes its opacity to nothing, the size-th of the table
  // of opacities; the lane's pieces, launched in order, reach it in order.
  const Frame last =
      lane.vanishes ? 0 : lane.fade_delay + static_cast<Frame>(kind.opacity_after.size()) - 1;
  const Frame launched_by = now - last;
  if (!(kind.rule->fade_step > 0 || lane.vanishes) || lane.first == lane.id.size() ||
      lane.launched[lane.first] > launched_by) {
    return;
  }
  while (lane.first < lane.id.size() && lane.launched[lane.first] <= launched_by) {
    const std::size_t i = lane.first++;
    if (lane.gone(i)) {
      --lane.removed;
    } else if (faded) {
      faded->push_back({kind.rule, lane.id[i], lane.x[i], lane.y[i]});
    }
  }
  lane.close_gaps();
}

void ParticleTable::fade(Frame now, std::vector<ParticleRemoval>* faded) {
  faded_in_ = now;
  const std::size_t from = faded ? faded->size() : 0;
  for (Kind& kind : kinds_) {
    fade_out(kind, kind.flyers, now, faded);
    fade_out(kind, kind.puffs, now, faded);
  }
  if (faded) by_launch(*faded, from);
}

namespace {

struct Motion {
  double kept, vertical_kept, gravity, half, width, height;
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
                     const double* __restrict fastest, const double* __restrict push,
                     double* __restrict beyond,
                     std::size_t* __restrict leaving) {
  const double kept = m.kept, vertical_kept = m.vertical_kept;
  const double gravity = m.gravity, half = m.half;
  const double width = m.width, height = m.height;
  long outside = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double h = hspeed[i];
    double v = vspeed[i];
    if constexpr (kAir) v = v * vertical_kept;
    v = v + gravity;
    if constexpr (kAir) {
      h = h * kept + push[i];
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

void ParticleTable::move(double width, double height, std::vector<ParticleRemoval>* outside) {
  const std::size_t from = outside ? outside->size() : 0;
  for (Kind& kind : kinds_) {
    const ParticleRule& rule = *kind.rule;
    const Motion motion{rule.sideways_kept, rule.vertical_kept, rule.gravity, rule.size / 2, width,
                        height};
    const bool air = rule.sideways_kept != 1 || rule.vertical_kept != 1 ||
                     !std::isinf(rule.fastest_fall) || rule.breeze != 0;
    for (Lane* lane : {&kind.flyers, &kind.puffs}) {
      const std::size_t begin = lane->first;
      const std::size_t count = lane->id.size() - begin;
      if (count == 0) continue;
      if (lane->leaving.size() < count) lane->leaving.resize(lane->id.capacity());
      const std::size_t found = (air ? move_all<true> : move_all<false>)(
          motion, count, lane->x.data() + begin, lane->y.data() + begin,
          lane->hspeed.data() + begin, lane->vspeed.data() + begin,
          lane->fastest_fall.data() + begin, lane->push.data() + begin,
          lane->beyond.data() + begin, lane->leaving.data());
      for (std::size_t k = 0; k < found; ++k) {
        const std::size_t at = begin + lane->leaving[k];
        if (outside) outside->push_back({&rule, lane->id[at], lane->x[at], lane->y[at]});
        lane->take_out(at);
      }
      if (found > 0) lane->close_gaps();
    }
  }
  if (outside) by_launch(*outside, from);
}

void ParticleTable::clear() {
  kinds_.clear();
  faded_in_ = std::numeric_limits<Frame>::min();
}

std::size_t ParticleTable::live() const {
  std::size_t count = 0;
  for (const Kind& kind : kinds_) {
    for (const Lane* lane : {&kind.flyers, &kind.puffs}) {
      count += lane->id.size() - lane->first - lane->removed;
    }
  }
  return count;
}

std::size_t ParticleTable::held() const {
  std::size_t count = 0;
  for (const Kind& kind : kinds_) count += kind.flyers.id.size() + kind.puffs.id.size();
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
