// Confetti: emitters that spray bursts of 101 falling particles, one frame after they appear
// and then every 30 frames. Every emitter also restarts and raises time.
#pragma once

#include <string_view>

#include "app/screen_object.h"
#include "app/time_writer.h"

namespace kenali::decor {

struct ParticleKind {
  std::string_view emitter;   // kotak2, kotak1, kotak
  std::string_view particle;  // blood, blood2, blood3
  std::string_view picture;
};

class ParticleEmitter final : public app::TimeWriter {
 public:
  explicit ParticleEmitter(const ParticleKind& kind);

 protected:
  void ticked(World& world) override;

 private:
  const ParticleKind& kind_;
};

// Flies off right or upward, falls, and is removed once off the screen, or after fading out
// when it is still on the screen 300 frames after its launch.
class Particle final : public app::ScreenObject {
 public:
  explicit Particle(const ParticleKind& kind);
  void created(World& world) override;
  void timer_expired(World& world) override;
  void outside_screen(World& world) override;
  bool traces_lifetime() const override { return true; }
  int fade() const { return fade_; }

 protected:
  void per_frame(World& world) override;

 private:
  int fade_ = 0;
};

enum class EmitterScreen { title, main_menu, category_menu };

// Three emitters, one of each kind, placed so their bursts pass no button for more than a moment.
void place_emitters(World& world, EmitterScreen screen);

// The three kinds, in the order kotak2, kotak1, kotak.
const ParticleKind& particle_kind(int index);

inline constexpr int kParticlesPerBurst = 101;
inline constexpr int kBurstFrames = 30;
inline constexpr int kFadeDelayFrames = 300;
inline constexpr double kFadeStep = 0.02;
inline constexpr double kParticleGravity = 0.5;
inline constexpr double kParticleSize = 20;

}  // namespace kenali::decor
