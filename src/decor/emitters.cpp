// Particle emitters and particles.
#include "decor/emitters.h"

#include <array>
#include <memory>
#include <string>

namespace kenali::decor {
namespace {

constexpr std::array<ParticleKind, 3> kKinds{{
    {"kotak2", "blood", "ui/confetti_1"},
    {"kotak1", "blood2", "ui/confetti_2"},
    {"kotak", "blood3", "ui/confetti_3"},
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
  for (int i = 0; i < kParticlesPerBurst; ++i) {
    world.create(std::make_unique<Particle>(kind_), x, y);
  }
}

Particle::Particle(const ParticleKind& kind)
    : ScreenObject(kind.particle, "", {std::string(kind.picture), kParticleSize, kParticleSize}) {}

void Particle::created(World& world) {
  const double direction = world.random().real(100);
  const double speed = world.random().real(10);
  set_motion(speed, direction);
  set_gravity(kParticleGravity, 270);
  set_timer(kFadeDelayFrames);
  fade_ = 0;
  alpha = 1;
}

void Particle::timer_expired(World&) { fade_ = 1; }

void Particle::per_frame(World& world) {
  if (fade_ == 1) alpha -= kFadeStep;
  if (alpha <= 0) world.remove(*this, "faded");
}

void Particle::outside_screen(World& world) { world.remove(*this, "outside"); }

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
