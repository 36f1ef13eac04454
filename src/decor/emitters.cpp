// Particle emitters and particles.
#include "decor/emitters.h"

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
  rule.colours = kPartyColours;
  rule.colour_count = 8;
  return rule;
}

// Streamers: the air holds them, so they drift down slowly, swinging and fluttering, and
// melt away in the air before they come down to the buttons.
constexpr ParticleRule streamer() {
  ParticleRule rule = paper();
  rule.name = "blood2";
  rule.picture = "ui/confetti_2";
  rule.size = 26;
  rule.sideways_kept = 0.985;
  rule.fastest_fall = 3;
  rule.fall_spread = 0.45;
  rule.fade_delay = 100;
  rule.fade_step = 0.04;
  rule.swing = 9;
  rule.swing_frames = 40;
  rule.flutter_frames = 18;
  return rule;
}

// Stars: they drift down a little faster, twinkling, and fade out as they fall.
constexpr ParticleRule star() {
  ParticleRule rule = paper();
  rule.name = "blood3";
  rule.picture = "ui/confetti_3";
  rule.size = 22;
  rule.sideways_kept = 0.985;
  rule.fastest_fall = 3.6;
  rule.fall_spread = 0.45;
  rule.fade_delay = 100;
  rule.fade_step = 0.04;
  rule.flutter_frames = 0;
  rule.twinkle = 0.35;
  rule.twinkle_frames = 12;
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

// Just at the top edge, above every button. What a burst throws upward flies out at once; the
// rest, thrown flat, comes in over the top edge and rains down across the screen, as confetti
// thrown over the child from above. Three spots a third of the width apart cover it.
constexpr std::array<EmitterSpot, 3> kTopEdge{{{0, 60, -6}, {1, 330, -12}, {2, 720, -10}}};
constexpr const std::array<EmitterSpot, 3>& kTitleEmitters = kTopEdge;
constexpr const std::array<EmitterSpot, 3>& kMainMenuEmitters = kTopEdge;
constexpr const std::array<EmitterSpot, 3>& kCategoryMenuEmitters = kTopEdge;

}  // namespace

const ParticleKind& particle_kind(int index) { return kKinds[static_cast<std::size_t>(index)]; }

ParticleEmitter::ParticleEmitter(const ParticleKind& kind)
    : TimeWriter(kind.emitter, "", kBurstFrames), kind_(kind) {}

void ParticleEmitter::ticked(World& world) {
  for (int i = 0; i < kParticlesPerBurst; ++i) launch_particle(world, kind_, x, y);
}

void launch_particle(World& world, const ParticleKind& kind, double x, double y) {
  const double direction = world.random().real(100);
  const double speed = world.random().real(10);
  world.launch(kind.particle, x, y, speed, direction);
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
