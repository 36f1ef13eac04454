// A small, portable seeded generator (xoshiro256**), so a seed gives the same run everywhere.
#pragma once

#include <array>
#include <cstdint>

#include "core/services.h"

namespace kenali::headless {

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed);
  double real(double n) override;
  void reals(std::span<const double> ns, std::span<double> out) override;
  std::size_t pick(std::size_t count) override;
  std::uint64_t next();

 private:
  std::array<std::uint64_t, 4> state_;
};

}  // namespace kenali::headless
