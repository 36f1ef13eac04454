// The small interfaces through which the core reaches the outside world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace kenali {

using Frame = std::int64_t;

class SoundService {
 public:
  virtual ~SoundService() = default;
  // Returns at once; false when the sound did not start (missing, broken, refused).
  virtual bool start(std::string_view asset) = 0;
  // True from the moment start() returned until every playing of it has ended or was stopped.
  virtual bool is_playing(std::string_view asset) = 0;
  virtual void stop_all() = 0;
  // Called at the start of every frame, before anything else of that frame runs.
  virtual void advance_to(Frame frame) = 0;
  // Sounds that ran to their end since the last call, in the order they ended.
  virtual std::vector<std::string> take_finished() = 0;
  // A hint: these sounds are about to be needed (a screen is starting).
  virtual void prepare(const std::vector<std::string_view>& /*assets*/) {}
  // Sounds started from now on are this language's recordings of the same assets; those
  // already playing play on.
  virtual void set_language(Language language) = 0;
  // The family's recording of that line may have changed: its next start reads it afresh.
  virtual void reload(Language /*language*/, std::string_view /*asset*/) {}
};

// Keeps the player's choice of language for the next run.
class LanguageMemory {
 public:
  virtual ~LanguageMemory() = default;
  virtual void remember(Language language) = 0;
};

// Keeps the parents' lock on the store links (on or off) for the next run.
class LockMemory {
 public:
  virtual ~LockMemory() = default;
  virtual void remember_lock(bool on) = 0;
};

// Records a grown-up's own voice for one line of the game, and goes back to the built-in voice.
class VoiceRecorder {
 public:
  enum class State {
    idle,
    asking,         // waiting for the grown-up to let the game use the microphone
    listening,      // a take is being recorded
    kept,           // the take is the line's recording now
    too_long,       // refused: the voice ran past the line's budget
    silent,         // refused: no voice was heard
    no_microphone,  // there is none, or its use was refused
    failed,         // the take could not be kept (the reason went to standard error)
  };
  virtual ~VoiceRecorder() = default;
  // Begins a take of that line; it stops by itself once the voice has gone on for
  // budget_seconds.
  virtual void start(Language language, std::string_view asset, double budget_seconds) = 0;
  // Ends the take: it is judged and, when good, kept.
  virtual void stop() = 0;
  // Ends the take and keeps nothing of it (its screen was left).
  virtual void cancel() = 0;
  // Called every frame: asking or listening while a take goes on, then its outcome (once),
  // then idle.
  virtual State poll() = 0;
  // Whether the family has a recording of that line.
  virtual bool recorded(Language language, std::string_view asset) = 0;
  // The family's recording of that line is removed: the built-in voice says it again.
  virtual void forget(Language language, std::string_view asset) = 0;
};

class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  virtual void open(std::string_view address) = 0;
};

class BannerService {
 public:
  virtual ~BannerService() = default;
  virtual void enable(double x, double y, int index) = 0;
  virtual void move(double x, double y, int index) = 0;
  virtual double display_height(int index) const = 0;
  // Height of the screen-fixed layer the banner is placed in, in the same pixels.
  virtual double layer_height() const = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, n).
  virtual double real(double n) = 0;
  // As many numbers as out holds, each uniform in [0, n) for the n of its turn, the ns taken in
  // turn (a burst's direction, then its speed, piece after piece): the same numbers as as many
  // calls of real, in the same order. ns must not be empty.
  virtual void reals(std::span<const double> ns, std::span<double> out) {
    for (std::size_t i = 0; i < out.size();) {
      for (const double n : ns) {
        if (i == out.size()) break;
        out[i++] = real(n);
      }
    }
  }
  // Uniform index in [0, count); count must be at least 1.
  virtual std::size_t pick(std::size_t count) = 0;
};

}  // namespace kenali
