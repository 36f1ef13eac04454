// The C-library conversions used where the standard library lacks floating-point to_chars and
// from_chars must give the same text and values as the standard ones, or traces would differ.
#include "runner/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>

namespace kenali::runner {
namespace {

// to_chars writes no closing zero, so the string is built from the start of the buffer up to
// result.ptr. The longest shortest form of a double, such as -2.2250738585072014e-308, takes 24
// characters, which fits in 32.
std::string standard_text(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string portable_text(double value) {
  std::string out;
  append_shortest_portable(out, value);
  return out;
}

TEST(NumberText, ShortestTextMatchesTheStandardLibrary) {
  // Several values stand where the notation changes, because to_chars takes the shorter form and
  // prefers plain digits on a tie. 10000 stays "10000", as long as "1e+04", while 100000 becomes
  // "1e+05". In the same way 0.001 stays plain and 0.0001 becomes "1e-04".
  for (double value : {0.0,
                       1.0,
                       -1.0,
                       0.5,
                       0.1,
                       1.0 / 3,
                       2.0 / 3,
                       640.0,
                       1280.0,
                       123456.0,
                       1e6,
                       1234567.0,
                       1e15,
                       1e16,
                       1e21,
                       1e22,
                       1.5e300,
                       0.001,
                       0.0001,
                       1e-5,
                       1.25e-7,
                       5e-324,
                       1.7976931348623157e308,
                       0.30000000000000004,
                       100.0,
                       1000.0,
                       10000.0,
                       100000.0,
                       0.95,
                       1.0000000000000002,
                       99.5,
                       -0.0625}) {
    EXPECT_EQ(portable_text(value), standard_text(value)) << value;
  }
  // Random bit patterns cover every exponent; values like the game's are sums of small steps.
  std::mt19937_64 random(13);
  for (int i = 0; i < 20000; ++i) {
    // The bits are copied, not cast, since a cast would turn the integer into the nearest number
    // and never reach the tiny or huge exponents.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Some patterns are infinities or NaNs, which are outside this comparison.
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(portable_text(value), standard_text(value)) << bits;
    // Sixty-fourths from 0 to just under 3125, moved down by 1000, plus a number of thirtieths.
    // With a remainder of 64000 and i at 15 this is 1000 - 1000 + 0.5 = 0.5. Most thirtieths have
    // no exact binary form and so need many digits.
    const double game_like = static_cast<double>(random() % 200000) / 64 - 1000 + (i % 30) / 30.0;
    ASSERT_EQ(portable_text(game_like), standard_text(game_like)) << game_like;
  }
}

TEST(NumberText, ReadingAcceptsAndRefusesWhatFromCharsDoes) {
  for (const char* text : {"0",
                           "-0",
                           "12",
                           "-3.5",
                           ".5",
                           "5.",
                           "1e3",
                           "1E-3",
                           "2.5e+2",
                           "007",
                           "640.000000000000001",
                           "+1",
                           " 1",
                           "1 ",
                           "",
                           "-",
                           ".",
                           "e3",
                           "1e",
                           "1e+",
                           "0x10",
                           "1..2",
                           "1e3.5",
                           "--1",
                           "1e400",
                           "inf",
                           "nan"}) {
    double standard = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), standard);
    // from_chars also succeeds on a readable beginning: "1e" gives 1 and stops at the e, "0x10"
    // gives 0 and stops at the x. Only a text read to its very end counts. "inf" and "nan" are
    // read whole, so the finite check has to refuse them.
    const bool standard_ok =
        error == std::errc() && end == text + std::strlen(text) && std::isfinite(standard);
    double portable = 0;
    // With the finite check outside the call, "1e400" counts as refused whether the reader fails
    // or hands back infinity.
    const bool portable_ok = read_decimal_portable(text, portable) && std::isfinite(portable);
    EXPECT_EQ(portable_ok, standard_ok) << '"' << text << '"';
    // Values are compared only where both readers accept, as a refused text has no value to
    // compare. The match must be exact, not close.
    if (standard_ok && portable_ok) {
      EXPECT_EQ(portable, standard) << text;
    }
  }
}

}  // namespace
}  // namespace kenali::runner
