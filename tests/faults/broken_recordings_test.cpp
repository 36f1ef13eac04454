// Damaged recordings: the headless sound service refuses each kind of damage (the sound does not
// start) and still plays sound recordings laid out in unusual but valid ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"

namespace kenali::headless {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t declared) {
  b.insert(b.end(), id, id + 4);
  put32(b, declared);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

struct Layout {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::size_t samples = 800;  // a tenth of a second: three frames
  bool data_first = false;
  bool list_chunk = false;  // an odd-sized chunk before the samples
  std::int64_t data_declared_extra = 0;
  const char* form = "WAVE";
};

Bytes wav(const Layout& l) {
  Bytes fmt;
  put16(fmt, l.format);
  put16(fmt, l.channels);
  put32(fmt, l.rate);
  put32(fmt, l.rate * l.channels * l.bits / 8);
  put16(fmt, static_cast<std::uint16_t>(l.channels * l.bits / 8));
  put16(fmt, l.bits);
  const Bytes samples(l.samples * l.channels * l.bits / 8, 0x40);
  const auto declared = static_cast<std::uint32_t>(static_cast<std::int64_t>(samples.size()) +
                                                   l.data_declared_extra);
  Bytes body(l.form, l.form + 4);
  if (l.data_first) chunk(body, "data", samples, declared);
  chunk(body, "fmt ", fmt, 16);
  if (l.list_chunk) chunk(body, "LIST", {'I', 'N', 'F', 'O', 'x'}, 5);
  if (!l.data_first) chunk(body, "data", samples, declared);
  Bytes file{'R', 'I', 'F', 'F'};
  put32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes first(Bytes bytes, std::size_t count) {
  bytes.resize(std::min(count, bytes.size()));
  return bytes;
}

Bytes noise(std::size_t count) {
  SeededRandom random(11);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random.next());
  return bytes;
}

TEST(BrokenRecordings, EachDamageKeepsTheSoundFromStartingAndValidOnesPlay) {
  const Bytes good = wav({});
  const struct {
    std::string name;
    std::optional<Bytes> bytes;  // nullopt: no file at all
    bool plays;
  } cases[] = {
      {"good", good, true},
      {"stereo8_with_list", wav({.channels = 2, .bits = 8, .list_chunk = true}), true},
      {"missing", std::nullopt, false},
      {"empty", Bytes{}, false},
      {"header_only", first(good, 44), false},
      {"no_samples", wav({.samples = 0}), false},
      {"truncated", first(good, good.size() / 2), false},
      {"declares_more", wav({.data_declared_extra = 2}), false},
      {"declares_4_gib", wav({.data_declared_extra = 0xFFFFFFFFll - 1600}), false},
      {"float_samples", wav({.format = 3, .bits = 32}), false},
      {"24_bit", wav({.bits = 24}), false},
      {"no_channels", wav({.channels = 0}), false},
      {"rate_zero", wav({.rate = 0}), false},
      {"samples_before_format", wav({.data_first = true}), false},
      {"not_wave", wav({.form = "AVI "}), false},
      {"noise", noise(5000), false},
  };
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "kenali-broken-wavs";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& c : cases) {
    if (!c.bytes) continue;
    std::ofstream(folder / (c.name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes->data()),
               static_cast<std::streamsize>(c.bytes->size()));
  }
  TimedSound sound(recordings_in(folder.string()));
  sound.advance_to(1);
  for (const auto& c : cases) {
    EXPECT_EQ(sound.start(c.name), c.plays) << c.name;
    EXPECT_EQ(sound.is_playing(c.name), c.plays) << c.name;
  }
  sound.advance_to(1 + 3);  // both valid ones last a tenth of a second: three frames
  EXPECT_EQ(sound.take_finished(), (std::vector<std::string>{"good", "stereo8_with_list"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kenali::headless
