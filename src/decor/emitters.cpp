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

// Streamers, thrown high into the air from a popper at the right, up through a gap between the
// buttons: only the pieces of a burst thrown steeply up fly on, rising to the upper part of the
// screen, and then flutter down a few pixels a frame, a light breeze carrying them on to the
// left; they shrink away in the air, well above the ground, about two and a half seconds after
// the throw. The rest of a burst, too slow to fly, is gone at once, never seen, so that no
// thick puff sits at the popper's mouth.
constexpr ParticleRule streamer() {
  ParticleRule rule = paper();
  rule.name = "blood2";
  rule.picture = "ui/confetti_2";
  rule.size = 24;
  rule.gravity = 0.45;
  rule.lift = 2.1;
  rule.fly_up = 5;
  rule.sideways_kept = 0.9;
  rule.breeze = -0.5;
  rule.breeze_spread = 0.6;
  rule.thrown_left = true;
  rule.fastest_fall = 2.4;
  rule.fall_spread = 0.35;
  rule.fade_delay = 72;
  rule.fade_step = 0.2;
  rule.melts = true;
  rule.swing = 10;
  rule.swing_frames = 40;
  rule.flutter_frames = 18;
  return rule;
}

// Stars, thrown high from a popper beside the middle, half of a burst to each side of its gap;
// they twinkle down by growing and shrinking, always bright, and shrink away in the air.
constexpr ParticleRule star() {
  ParticleRule rule = streamer();
  rule.name = "blood3";
  rule.picture = "ui/confetti_3";
  rule.size = 22;
  rule.breeze = 0.5;
  rule.thrown_left = false;
  rule.thrown_both = true;
  rule.fastest_fall = 2.2;
  rule.fade_delay = 70;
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

// Party poppers, each drawn whole inside the screen with its mouth at the spot, on the ground
// below the buttons: the paper's at the left, aimed up and to the right, a small pop that falls
// off the bottom; the stars' and the streamers' below the two gaps either side of the middle,
// so that their bursts rise up between the buttons and come down there, melting in the air.
// Title: the gaps beside the start button, between it and the store icons.
constexpr std::array<EmitterSpot, 3> kTitleEmitters{
    {{0, 80, 728}, {1, 880, 728}, {2, 420, 728}}};
// Main menu: the gaps between the columns of tiles.
constexpr std::array<EmitterSpot, 3> kMainMenuEmitters{
    {{0, 80, 728}, {1, 885, 728}, {2, 440, 728}}};
// Category menu: the gaps between the buttons.
constexpr std::array<EmitterSpot, 3> kCategoryMenuEmitters{
    {{0, 150, 740}, {1, 880, 660}, {2, 445, 660}}};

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
