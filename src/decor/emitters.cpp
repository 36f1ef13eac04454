// Particle emitters and particles.
#include "decor/emitters.h"

#include <array>
#include <memory>

namespace kenali::decor {
namespace {

constexpr ParticleRule paper(std::string_view name, std::string_view picture) {
  ParticleRule rule;
  rule.name = name;
  rule.picture = picture;
  rule.size = kParticleSize;
  rule.gravity = kParticleGravity;
  rule.fade_delay = kFadeDelayFrames;
  rule.fade_step = kFadeStep;
  return rule;
}

constexpr std::array<ParticleKind, 3> kKinds{{
    {"kotak2", paper("blood", "ui/confetti_1")},
    {"kotak1", paper("blood2", "ui/confetti_2")},
    {"kotak", paper("blood3", "ui/confetti_3")},
}};

struct EmitterSpot {
  int kind;
  double x;
  double y;
};

// Just above the banner band, so the bursts stay in sight once the banner shows. Sprays go
// right and up, at most 100 pixels high, so each emitter stands just right of a button (or at
// the left edge) and its confetti rises through the gap and falls below the buttons.
constexpr std::array<EmitterSpot, 3> kTitleEmitters{{{0, 20, 700}, {1, 330, 700}, {2, 790, 700}}};
constexpr std::array<EmitterSpot, 3> kMainMenuEmitters{{{0, 20, 700}, {1, 390, 700}, {2, 790, 700}}};
constexpr std::array<EmitterSpot, 3> kCategoryMenuEmitters{
    {{0, 40, 700}, {1, 430, 700}, {2, 830, 700}}};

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
