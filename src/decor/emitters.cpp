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
  rule.emerge_frames = 6;
  rule.colours = kPartyColours;
  rule.colour_count = 8;
  return rule;
}

// Streamers: light, so the popper's bang throws them high, and a breeze carries them off to the
// right across the screen. Most of a burst is a puff that melts away by the popper's mouth; the
// pieces thrown high fly on, and shrink away in the air long before they could come down.
constexpr ParticleRule streamer() {
  ParticleRule rule = paper();
  rule.name = "blood2";
  rule.picture = "ui/confetti_2";
  rule.size = 24;
  rule.gravity = 0.12;
  rule.sideways_kept = 0.97;
  rule.breeze = 7;
  rule.fastest_fall = 0.7;
  rule.fall_spread = 0.45;
  rule.fly_lift = 6;
  rule.puff_fade_delay = 2;
  rule.fade_delay = 170;
  rule.fade_step = 0.08;
  rule.melts = true;
  rule.swing = 9;
  rule.swing_frames = 40;
  rule.flutter_frames = 18;
  return rule;
}

// Stars: like the streamers, a little slower on the breeze; they twinkle by growing and
// shrinking, always bright.
constexpr ParticleRule star() {
  ParticleRule rule = streamer();
  rule.name = "blood3";
  rule.picture = "ui/confetti_3";
  rule.size = 22;
  rule.gravity = 0.1;
  rule.breeze = 6;
  rule.fastest_fall = 0.9;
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

// Party poppers at the left edge and down in the lower left corner, all aimed up and to the
// right: the paper arcs out over the grass from the corner, the streamers and stars fly up and
// ride the breeze across the screen. Each spot is its popper's mouth, clear of every button.
// Title: the corner below the store icons, the left edge under the grown-ups' button and
// between it and the store icons.
constexpr std::array<EmitterSpot, 3> kTitleEmitters{{{0, 30, 712}, {1, 40, 320}, {2, 40, 460}}};
// Main menu: the corner below the bottom row, the left edge between the rows and beside the
// bottom row.
constexpr std::array<EmitterSpot, 3> kMainMenuEmitters{
    {{0, 30, 735}, {1, 40, 360}, {2, 40, 560}}};
// Category menu: the corner below the buttons, the left edge at the first one's top and beside
// it.
constexpr std::array<EmitterSpot, 3> kCategoryMenuEmitters{
    {{0, 40, 700}, {1, 40, 250}, {2, 40, 420}}};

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
  std::array<double, kParticlesPerBurst> speeds, directions;
  for (int done = 0; done < count;) {
    const auto now = static_cast<std::size_t>(std::min(count - done, kParticlesPerBurst));
    // Each piece's direction, then its speed.
    for (std::size_t i = 0; i < now; ++i) {
      directions[i] = world.random().real(100);
      speeds[i] = world.random().real(10);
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
    world.create(std::make_unique<ParticleEmitter>(kKinds[static_cast<std::size_t>(spot.kind)]),
                 spot.x, spot.y);
  }
}

}  // namespace kenali::decor
