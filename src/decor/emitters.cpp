// Particle emitters and particles.
#include "decor/emitters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace kenali::decor {
namespace {

// Bright party colours; a white picture takes each in turn, piece after piece.
constexpr std::array<std::uint32_t, 8> kPartyColours{0xFF5A4E, 0xFFD23F, 0x4CC34A, 0x3FA2F2,
                                                     0x9460E6, 0xFF7EB6, 0xFF8A1F, 0x2EC4E6};
constexpr std::array<std::uint32_t, 8> kStarColours{0xFFD23F, 0xFFF3A0, 0xFF9ECF, 0xFFD23F,
                                                    0x9FE3FF, 0xFFB347, 0xFFFFFF, 0xFFE066};

// Scraps of paper: they fly and fall as thrown, tumbling as they go.
constexpr ParticleRule paper() {
  ParticleRule rule;
  rule.name = "blood";
  rule.picture = "ui/confetti_1";
  rule.size = kParticleSize;
  rule.gravity = kParticleGravity;
  rule.fade_delay = kFadeDelayFrames;
  rule.fade_step = kFadeStep;
  rule.flutter_frames = 14;
  rule.emerge_frames = 12;
  rule.colours = kPartyColours;
  rule.colour_count = 8;
  return rule;
}

// Streamers, thrown in from a popper at the right: the pieces of a burst thrown fast enough
// sideways fly out in an arc, and a breeze carries them on to the left as they flutter down,
// falling a few pixels a frame; they shrink away in the air, about two seconds after the throw,
// or fall off the bottom first. The rest of a burst, too slow to fly, is gone at once, never
// seen, so that no thick puff sits at the popper's mouth.
constexpr ParticleRule streamer() {
  ParticleRule rule = paper();
  rule.name = "blood2";
  rule.picture = "ui/confetti_2";
  rule.size = 24;
  rule.gravity = 0.4;
  rule.sideways_kept = 0.98;
  rule.breeze = -3;
  rule.breeze_spread = 0.5;
  rule.thrown_left = true;
  rule.fastest_fall = 3.4;
  rule.fall_spread = 0.4;
  rule.fly_sideways = 4.5;
  rule.fade_delay = 60;
  rule.fade_step = 0.2;
  rule.melts = true;
  rule.swing = 9;
  rule.swing_frames = 40;
  rule.flutter_frames = 18;
  return rule;
}

// Stars, thrown up from a popper in the middle, half of a burst to each side, a breeze carrying
// each half on outwards as it falls; they twinkle by growing and shrinking, always bright. More
// of a burst flies than of the streamers': the middle popper throws for both sides.
constexpr ParticleRule star() {
  ParticleRule rule = streamer();
  rule.name = "blood3";
  rule.picture = "ui/confetti_3";
  rule.size = 22;
  rule.gravity = 0.6;  // thrown straight up, they rise no higher than the fish's tile
  rule.sideways_kept = 0.97;
  rule.breeze = 1.5;
  rule.thrown_left = false;
  rule.thrown_both = true;
  rule.fastest_fall = 3.2;
  rule.fly_sideways = 3.5;
  rule.fade_delay = 55;
  rule.swing = 0;
  rule.swing_frames = 0;
  rule.flutter_frames = 0;
  rule.twinkle = 0.55;
  rule.twinkle_frames = 14;
  rule.colours = kStarColours;
  return rule;
}

constexpr std::array<ParticleKind, 3> kKinds{{
    {"kotak2", paper()},
    {"kotak1", streamer()},
    {"kotak", star()},
}};

struct EmitterSpot {
  int kind;
  double x;
  double y;
};

// Party poppers, each drawn whole inside the screen with its mouth at the spot, along the
// ground below the buttons: the paper's at the left, aimed up and to the right; the streamers'
// at the right, aimed up and to the left; the stars' in the middle, aimed straight up. Each
// burst arcs up and falls back down below the buttons, clear of every one of them.
// Title and main menu: below the store icons and the bottom row, whose edges the throws stay
// under; the middle one below the start button and the fish.
constexpr std::array<EmitterSpot, 3> kTitleEmitters{
    {{0, 80, 728}, {1, 1200, 728}, {2, 640, 720}}};
constexpr std::array<EmitterSpot, 3> kMainMenuEmitters{
    {{0, 80, 728}, {1, 1200, 728}, {2, 640, 720}}};
// Category menu: the buttons stand higher, so the side poppers do too, and their paper and
// streamers fall a longer way.
constexpr std::array<EmitterSpot, 3> kCategoryMenuEmitters{
    {{0, 75, 630}, {1, 1205, 630}, {2, 640, 720}}};

}  // namespace

const ParticleKind& particle_kind(int index) { return kKinds[static_cast<std::size_t>(index)]; }

ParticleEmitter::ParticleEmitter(const ParticleKind& kind)
    : TimeWriter(kind.emitter, "", kBurstFrames), kind_(kind) {
  picture = {"ui/popper", kPopperSize, kPopperSize};
}

void ParticleEmitter::ticked(World& world) {
  launch_particles(world, kind_, x, y, kParticlesPerBurst);
}

void launch_particle(World& world, const ParticleKind& kind, double x, double y) {
  launch_particles(world, kind, x, y, 1);
}

void launch_particles(World& world, const ParticleKind& kind, double x, double y, int count) {
  // Each piece's direction (degrees), then its speed (pixels per frame).
  constexpr std::array<double, 2> kRanges{100, 10};
  std::array<double, 2 * kParticlesPerBurst> draws;
  std::array<double, kParticlesPerBurst> speeds, directions;
  for (int done = 0; done < count;) {
    const auto now = static_cast<std::size_t>(std::min(count - done, kParticlesPerBurst));
    world.random().reals(kRanges, {draws.data(), 2 * now});
    for (std::size_t i = 0; i < now; ++i) {
      directions[i] = draws[2 * i];
      speeds[i] = draws[2 * i + 1];
    }
    world.launch(kind.particle, x, y, {speeds.data(), now}, {directions.data(), now});
    done += static_cast<int>(now);
  }
}

void place_emitters(World& world, EmitterScreen screen) {
  const auto& spots = screen == EmitterScreen::title       ? kTitleEmitters
                      : screen == EmitterScreen::main_menu ? kMainMenuEmitters
                                                           : kCategoryMenuEmitters;
  for (const EmitterSpot& spot : spots) {
    const ParticleKind& kind = kKinds[static_cast<std::size_t>(spot.kind)];
    Instance& popper = world.create(std::make_unique<ParticleEmitter>(kind), spot.x, spot.y);
    if (kind.particle.thrown_left) popper.xscale = -1;  // aimed up and to the left
    if (kind.particle.thrown_both) popper.picture.name = "ui/popper_up";
  }
}

}  // namespace kenali::decor
