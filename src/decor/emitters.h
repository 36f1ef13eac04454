// Confetti: emitters that spray bursts of 101 falling particles, one frame after they appear
// and then every 30 frames. Every emitter also restarts and raises time.
#pragma once

#include <string_view>

#include "app/time_writer.h"
#include "core/particles.h"

namespace kenali::decor {

struct ParticleKind {
  std::string_view emitter;  // kotak2, kotak1, kotak
  ParticleRule particle;     // blood, blood2, blood3
};

class ParticleEmitter final : public app::TimeWriter {
 public:
  explicit ParticleEmitter(const ParticleKind& kind);

 protected:
  void ticked(World& world) override;

 private:
  const ParticleKind& kind_;
};

// One piece of the kind's confetti at x, y, flying off right or upward at a random angle and
// speed (mirrored for a kind thrown leftward); it falls, and leaves once off the screen, or
// after fading out when it is still on the screen its kind's delay after its launch.
void launch_particle(World& world, const ParticleKind& kind, double x, double y);
// count such pieces at once, with the same random numbers in the same order.
void launch_particles(World& world, const ParticleKind& kind, double x, double y, int count);

enum class EmitterScreen { title, main_menu, category_menu };

// Three emitters, one of each kind, drawn as party poppers on both sides of the screen, aimed
// inwards: their confetti flies out and a breeze carries it on towards the other side.
void place_emitters(World& world, EmitterScreen screen);

// The three kinds, in the order kotak2, kotak1, kotak.
const ParticleKind& particle_kind(int index);

inline constexpr int kParticlesPerBurst = 101;
inline constexpr int kBurstFrames = 30;
inline constexpr int kFadeDelayFrames = 300;
inline constexpr double kFadeStep = 0.02;
inline constexpr double kParticleGravity = 0.5;
inline constexpr double kParticleSize = 18;
inline constexpr double kPopperSize = 150;

}  // namespace kenali::decor
