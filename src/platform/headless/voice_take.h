// How a parent's take of one line becomes the game's recording of it: brought to the game's
// rate, trimmed of the silence before and after the voice, levelled to the loudness of the
// built-in voice, and refused when the voice runs past the line's budget.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/headless/wav_file.h"

namespace kenali::headless {

// The built-in recordings' rate, and their loudness: every one of them measures -20 dB RMS
// (sox stats), with peaks near -3.5 dB.
inline constexpr int kGameRate = 22050;
inline constexpr double kVoiceLevelDb = -20;
// No levelled sample goes above this; a take whose peaks would is levelled that much lower.
inline constexpr double kPeakCeilingDb = -1;
// Quieter than this everywhere (10 ms at a time), a take holds no voice.
inline constexpr double kVoiceThresholdDb = -45;
// Within a take, what is this far below its loudest moment counts as silence.
inline constexpr double kSilenceBelowLoudestDb = 35;
// Kept of the quiet before the voice and after it, so that no word loses its edges.
inline constexpr double kLeadSeconds = 0.03;
inline constexpr double kTailSeconds = 0.08;
// A take that stopped itself with the voice still sounding this close to its end was cut in
// the middle of a word.
inline constexpr double kCutWordSeconds = 0.1;
// Listening stops by itself when nothing has been heard for this long.
inline constexpr double kLongestWaitSeconds = 6;

// Samples in [-1, 1] from one rate to another (band-limited, so nothing folds down).
std::vector<float> resample(std::span<const float> samples, int from_rate, int to_rate);

enum class TakeVerdict { kept, too_long, silent };

struct ProcessedTake {
  TakeVerdict verdict = TakeVerdict::silent;
  Recording recording;         // at the game's rate; only when kept
  double voice_seconds = 0;    // how long the voice lasted, trimmed
};

// stopped_itself: the listener ended the take at the budget rather than the parent.
ProcessedTake process_take(std::span<const float> samples, int rate, double budget_seconds,
                           bool stopped_itself);

// Gathers a take while it is being recorded, and says when to stop it: once the voice has gone
// on for the budget (and the little quiet kept after it), or when nothing was heard for
// kLongestWaitSeconds.
class TakeListener {
 public:
  TakeListener(int rate, double budget_seconds);
  void hear(std::span<const float> samples);
  bool full() const { return full_; }
  const std::vector<float>& samples() const { return samples_; }
  int rate() const { return rate_; }

 private:
  int rate_;
  std::size_t window_;
  std::size_t limit_after_voice_;
  std::size_t longest_wait_;
  std::vector<float> samples_;
  std::size_t heard_windows_ = 0;  // whole windows looked at so far
  std::optional<std::size_t> voice_began_;
  bool full_ = false;
};

}  // namespace kenali::headless
