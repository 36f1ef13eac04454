// Loudness is judged 10 ms at a time, the way an ear hears a syllable start and end.
#include "platform/headless/voice_take.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kenali::headless {
namespace {

constexpr double kWindowSeconds = 0.01;
constexpr int kZeroCrossings = 16;  // each side of a resampled point

// Decibels to amplitude: -20 dB is 0.1, and 0 dB is full scale, 1.
double level(double db) { return std::pow(10.0, db / 20); }

// At 22050 Hz this is 220 samples, the half dropped. Never zero, or the loops that step by a
// window would stand still.
std::size_t window_for(int rate) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(rate * kWindowSeconds));
}

// Root mean square of each whole window.
std::vector<double> window_levels(std::span<const float> samples, std::size_t window) {
  std::vector<double> levels;
  for (std::size_t start = 0; start + window <= samples.size(); start += window) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) sum += double{samples[i]} * samples[i];
    levels.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return levels;
}

// Rises from 0 at either end to 1 in the middle, so the sinc it multiplies ends without a step.
double blackman(double x) {  // x in [-1, 1]
  const double a = std::numbers::pi * (x + 1);
  return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
}

// The windowed sinc, tabled once: computing its sine and cosines for every tap took a fifth of
// a second for a three-second take.
constexpr int kTableSteps = 512;  // per zero crossing
// d counts zero crossings from the centre; the sign is dropped since the kernel is symmetric.
// Values between two table entries are interpolated in a straight line.
double kernel(double d) {
  static const std::vector<double> table = [] {
    // One entry more than the loop fills stays zero, so table[i + 1] exists even at the outermost
    // crossing.
    std::vector<double> t(kZeroCrossings * kTableSteps + 2, 0.0);
    for (int i = 0; i <= kZeroCrossings * kTableSteps; ++i) {
      const double x = static_cast<double>(i) / kTableSteps;
      // At zero the quotient would be 0 / 0; its limit is 1.
      const double sinc = i == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      t[static_cast<std::size_t>(i)] = sinc * blackman(x / kZeroCrossings);
    }
    return t;
  }();
  const double at = std::fabs(d) * kTableSteps;
  const auto i = static_cast<std::size_t>(at);
  if (i >= table.size() - 1) return 0;
  const double f = at - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

// Each output sample is a weighted sum of the input around the same moment. From 48000 to 22050
// Hz, step is about 2.18 and cutoff 0.436, so some 37 input samples on each side count.
std::vector<float> resample(std::span<const float> samples, int from_rate, int to_rate) {
  if (from_rate == to_rate || samples.empty()) return {samples.begin(), samples.end()};
  const double step = static_cast<double>(from_rate) / to_rate;  // input samples per output
  // Below the lower of the two Nyquist frequencies, a little under it.
  const double cutoff = 0.95 * std::min(1.0, 1.0 / step);
  const double reach = kZeroCrossings / cutoff;  // input samples on each side
  const auto count = static_cast<std::size_t>(
      std::floor(static_cast<double>(samples.size()) / step));
  std::vector<float> out(count);
  const auto last = static_cast<std::int64_t>(samples.size()) - 1;
  for (std::size_t n = 0; n < count; ++n) {
    const double centre = static_cast<double>(n) * step;
    // Near either end of the take the sum covers only the samples there are, as if silence lay
    // beyond.
    const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(centre - reach)));
    const auto end = std::min<std::int64_t>(last, static_cast<std::int64_t>(std::floor(centre + reach)));
    double sum = 0;
    for (std::int64_t k = first; k <= end; ++k) {
      sum += samples[static_cast<std::size_t>(k)] * kernel((static_cast<double>(k) - centre) * cutoff);
    }
    // The kernel is stretched by 1 / cutoff, which makes its weights add up to about that much;
    // multiplying by cutoff keeps the loudness.
    out[n] = static_cast<float>(sum * cutoff);
  }
  return out;
}

ProcessedTake process_take(std::span<const float> samples, int rate, double budget_seconds,
                           bool stopped_itself) {
  ProcessedTake result;
  const std::vector<float> voice = resample(samples, rate, kGameRate);
  const std::size_t window = window_for(kGameRate);
  const std::vector<double> levels = window_levels(voice, window);
  const auto loudest = std::max_element(levels.begin(), levels.end());
  // No levels at all means a take shorter than one window. Both cases leave the verdict at its
  // default, silent.
  if (loudest == levels.end() || *loudest < level(kVoiceThresholdDb)) return result;
  // With the loudest window at -5 dB, silence is what lies below -40 dB; with it at -20 dB, the
  // fixed -45 dB decides instead of -55.
  const double threshold =
      std::max(level(kVoiceThresholdDb), *loudest * level(-kSilenceBelowLoudestDb));
  // Neither search needs a bound: the loudest window reaches the threshold, so both stop there at
  // the latest.
  std::size_t first = 0;
  while (levels[first] < threshold) ++first;
  std::size_t last = levels.size() - 1;
  while (levels[last] < threshold) --last;

  const auto lead = static_cast<std::size_t>(kLeadSeconds * kGameRate);
  const auto tail = static_cast<std::size_t>(kTailSeconds * kGameRate);
  // The sizes are unsigned, so a voice that starts within the lead must not be subtracted from:
  // one starting at sample 440 is kept from 0, as the lead is 661 samples.
  const std::size_t begin = first * window > lead ? first * window - lead : 0;
  const std::size_t end = std::min(voice.size(), (last + 1) * window + tail);
  result.voice_seconds = static_cast<double>(end - begin) / kGameRate;
  const double voice_end = static_cast<double>((last + 1) * window) / kGameRate;
  const double take_end = static_cast<double>(voice.size()) / kGameRate;
  // The length compared with the budget includes the quiet kept on both sides. A voice close to
  // the end counts as cut only when the listener stopped the take; a parent may stop right after
  // the last word.
  if (result.voice_seconds > budget_seconds ||
      (stopped_itself && take_end - voice_end < kCutWordSeconds)) {
    result.verdict = TakeVerdict::too_long;
    return result;
  }

  const std::span<const float> kept(voice.data() + begin, end - begin);
  double sum = 0;
  double peak = 0;
  for (float s : kept) {
    sum += double{s} * s;
    peak = std::max(peak, std::fabs(double{s}));
  }
  // Not zero, since the kept part contains the loudest window.
  const double rms = std::sqrt(sum / static_cast<double>(kept.size()));
  // An RMS of 0.05 gives a gain of 2. A peak of 0.5 would then reach 1, above the ceiling of about
  // 0.89, so the gain drops to about 1.78.
  double gain = level(kVoiceLevelDb) / rms;
  if (peak * gain > level(kPeakCeilingDb)) gain = level(kPeakCeilingDb) / peak;

  // Short fades, so the cut edges do not click.
  const auto fade_in = std::min(kept.size() / 2, static_cast<std::size_t>(0.005 * kGameRate));
  // At most half the take each, so the two fades never overlap.
  const auto fade_out = std::min(kept.size() / 2, static_cast<std::size_t>(0.01 * kGameRate));
  result.recording.sample_rate = kGameRate;
  result.recording.samples.resize(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    double s = kept[i] * gain;
    if (i < fade_in) s *= static_cast<double>(i) / fade_in;
    if (kept.size() - 1 - i < fade_out) s *= static_cast<double>(kept.size() - 1 - i) / fade_out;
    result.recording.samples[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
  }
  result.verdict = TakeVerdict::kept;
  return result;
}

// The limits are counted in samples at the recording's own rate: at 48000 Hz, the longest wait is
// 288000 samples.
TakeListener::TakeListener(int rate, double budget_seconds)
    : rate_(rate),
      window_(window_for(rate)),
      limit_after_voice_(static_cast<std::size_t>((budget_seconds + kCutWordSeconds) * rate)),
      longest_wait_(static_cast<std::size_t>(kLongestWaitSeconds * rate)) {}

void TakeListener::hear(std::span<const float> samples) {
  if (full_) return;
  samples_.insert(samples_.end(), samples.begin(), samples.end());
  // Each whole window is judged once, across calls; an unfinished one waits for the next samples.
  // The search ends at the first window loud enough, and that start never moves afterwards.
  for (; (heard_windows_ + 1) * window_ <= samples_.size() && !voice_began_; ++heard_windows_) {
    double sum = 0;
    for (std::size_t i = heard_windows_ * window_; i < (heard_windows_ + 1) * window_; ++i) {
      sum += double{samples_[i]} * samples_[i];
    }
    if (std::sqrt(sum / static_cast<double>(window_)) >= level(kVoiceThresholdDb)) {
      voice_began_ = heard_windows_ * window_;
    }
  }
  const std::size_t limit =
      voice_began_ ? *voice_began_ + limit_after_voice_ : longest_wait_;
  // What the last block brought beyond the limit is dropped, and later calls add nothing.
  if (samples_.size() >= limit) {
    samples_.resize(limit);
    full_ = true;
  }
}

}  // namespace kenali::headless
