// xoshiro256** seeded through splitmix64; unbiased picks by rejection.
#include "platform/headless/seeded_random.h"

namespace kenali::headless {
namespace {

// Advances x in place, so repeated calls on one variable give a sequence.
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 63, as a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
  // The four words come from four different values of seed, so they cannot all be zero, a state
  // next would never leave.
  for (auto& word : state_) word = splitmix64(seed);
}

std::uint64_t SeededRandom::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  // Taken before state_[1] changes below.
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

double SeededRandom::real(double n) {
  // The top 53 bits fill a double's precision exactly, giving a fraction from 0 to just under 1.
  return static_cast<double>(next() >> 11) * 0x1.0p-53 * n;
}

// real's own arithmetic, without a call a number: a burst draws two hundred at once.
void SeededRandom::reals(std::span<const double> ns, std::span<double> out) {
  for (std::size_t i = 0; i < out.size();) {
    for (const double n : ns) {
      if (i == out.size()) break;
      out[i++] = static_cast<double>(next() >> 11) * 0x1.0p-53 * n;
    }
  }
}

std::size_t SeededRandom::pick(std::size_t count) {
  if (count <= 1) return 0;
  const std::uint64_t bound = count;
  // A multiple of bound, so each remainder is equally likely below it. For 6, the four highest
  // values are drawn again.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t value;
  do {
    value = next();
  } while (value >= limit);
  return static_cast<std::size_t>(value % bound);
}

}  // namespace kenali::headless
