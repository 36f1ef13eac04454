// Damaged recordings: the headless sound service refuses each kind of damage to an Ogg Vorbis
// file (the sound does not start) and still plays recordings laid out in unusual but valid ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"

namespace kenali::headless {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bits of an Ogg page's type byte, joined with or: a page can be both continued and last.
constexpr std::uint8_t kContinued = 1, kFirst = 2, kLast = 4;
// The granule of a page on which no packet ends.
constexpr std::int64_t kNoGranule = -1;

// Low byte first, as Ogg and Vorbis store their numbers: 8000 (0x1F40) becomes 40 1F 00 00.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put64(Bytes& b, std::int64_t v) {
  put32(b, static_cast<std::uint32_t>(v));
  put32(b, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
}

// Ogg's checksum takes the highest bit first, starts from 0 and inverts nothing at the end, so the
// common CRC-32 of zip files gives another number. The page's own checksum field must be 0 while
// this runs.
std::uint32_t ogg_crc(const Bytes& page) {
  std::uint32_t crc = 0;
  for (std::uint8_t byte : page) {
    crc ^= static_cast<std::uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

struct Page {
  std::uint8_t flags = 0;
  std::int64_t granule = 0;
  std::vector<Bytes> packets;
  bool open_end = false;  // the last packet goes on in the next page (its size a multiple of 255)
  std::uint32_t serial = 0x4B656E;
};

Bytes page_bytes(const Page& p, std::uint32_t sequence) {
  Bytes lacing;
  Bytes body;
  for (std::size_t i = 0; i < p.packets.size(); ++i) {
    const Bytes& packet = p.packets[i];
    for (std::size_t left = packet.size(); left >= 255; left -= 255) lacing.push_back(255);
    // A packet ends at its first lacing value below 255: 300 bytes give 255, 45, and 510 give 255,
    // 255, 0. Leaving out that closing value marks the packet as going on in the next page.
    if (!(p.open_end && i + 1 == p.packets.size())) lacing.push_back(packet.size() % 255);
    body.insert(body.end(), packet.begin(), packet.end());
  }
  Bytes page{'O', 'g', 'g', 'S', 0, p.flags};
  put64(page, p.granule);
  put32(page, p.serial);
  put32(page, sequence);
  put32(page, 0);  // the checksum, filled in below
  page.push_back(static_cast<std::uint8_t>(lacing.size()));
  page.insert(page.end(), lacing.begin(), lacing.end());
  page.insert(page.end(), body.begin(), body.end());
  const std::uint32_t crc = ogg_crc(page);
  // The checksum sits at byte 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes.
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return page;
}

Bytes file_of(const std::vector<Page>& pages) {
  Bytes file;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Bytes page = page_bytes(pages[i], static_cast<std::uint32_t>(i));
    file.insert(file.end(), page.begin(), page.end());
  }
  return file;
}

struct Stream {
  const char* magic = "\x01vorbis";
  std::uint8_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint8_t blocksizes = 0xB8;  // 256 and 2048 samples
  std::int64_t middle_granule = 400;
  std::int64_t samples = 800;  // a tenth of a second: three frames
};

Bytes header(char type, std::size_t size) {
  Bytes packet{static_cast<std::uint8_t>(type), 'v', 'o', 'r', 'b', 'i', 's'};
  packet.resize(size, 0x2A);
  return packet;
}

// Comes to 30 bytes, so the first page is 27 + 1 + 30 = 58 bytes long, which is where the
// first_page_only case cuts.
Bytes identification(const Stream& s) {
  Bytes id(s.magic, s.magic + 7);
  put32(id, 0);  // version
  id.push_back(s.channels);
  put32(id, s.rate);
  for (int i = 0; i < 3; ++i) put32(id, 0);  // bitrates: unset
  id.push_back(s.blocksizes);
  id.push_back(1);  // framing
  return id;
}

// A Vorbis stream's pages: identification; comment and setup; audio; the last audio.
std::vector<Page> pages(const Stream& s = {}) {
  // Two pages of four packets make eight. With a long block of 2048 samples a packet adds at most
  // 1024, so 8 * 1024 is the most the last granule can claim, and the case with one more is
  // refused.
  const std::vector<Bytes> audio(4, Bytes(40, 0x55));
  return {{.flags = kFirst, .packets = {identification(s)}},
          {.packets = {header(3, 20), header(5, 300)}},
          {.granule = s.middle_granule, .packets = audio},
          {.flags = kLast, .granule = s.samples, .packets = audio}};
}

// The same length laid out otherwise: stereo, and an audio packet that spans two pages.
Bytes spanning_pages() {
  std::vector<Page> p = pages({.channels = 2});
  // 510 is 2 * 255, so the lacing closes without an end of the packet. Its last 100 bytes open the
  // next page, which therefore needs kContinued.
  p[2] = {.granule = kNoGranule, .packets = {Bytes(510, 0x33)}, .open_end = true};
  p[3].flags |= kContinued;
  p[3].packets.insert(p[3].packets.begin(), Bytes(100, 0x33));
  return file_of(p);
}

// The pages of a good stream with their own sequence numbers, one of them left out.
Bytes page_left_out(std::size_t left_out) {
  const std::vector<Page> p = pages();
  Bytes file;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i == left_out) continue;
    // Numbered by its place in the whole stream, so leaving out page 2 gives 0, 1, 3; file_of
    // would number the pages anew and hide the gap.
    const Bytes page = page_bytes(p[i], static_cast<std::uint32_t>(i));
    file.insert(file.end(), page.begin(), page.end());
  }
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

// Applies the change before the pages become bytes, so checksums and sequence numbers still fit
// and the sound is refused for the intended damage alone.
template <typename Change>
Bytes changed(Change change) {
  std::vector<Page> p = pages();
  change(p);
  return file_of(p);
}

TEST(BrokenRecordings, EachDamageKeepsTheSoundFromStartingAndValidOnesPlay) {
  const Bytes good = file_of(pages());
  Bytes flipped = good;
  // Changed after the checksum was made, inside the last packet's 40 bytes, so the headers stay
  // whole and only the checksum disagrees.
  flipped[flipped.size() - 10] ^= 0x01;
  Bytes wrong_magic = good;
  wrong_magic[3] = 'X';
  Bytes after_the_end = good;
  after_the_end.insert(after_the_end.end(), good.begin(), good.end());
  const struct {
    std::string name;
    std::optional<Bytes> bytes;  // nullopt: no file at all
    bool plays;
  } cases[] = {
      {"good", good, true},
      {"stereo_spanning_pages", spanning_pages(), true},
      {"missing", std::nullopt, false},
      {"empty", Bytes{}, false},
      {"first_page_only", first(good, 58), false},
      {"truncated", first(good, good.size() / 2), false},
      {"last_page_missing", changed([](auto& p) { p.pop_back(); }), false},
      {"headers_only", changed([](auto& p) {
         p.pop_back();
         // The stream still ends with a proper last page, but one that holds no audio.
         p.back() = {.flags = kLast, .packets = {}};
       }),
       false},
      {"wrong_magic", wrong_magic, false},
      {"checksum_wrong", flipped, false},
      {"not_vorbis", file_of(pages({.magic = "\x80theora"})), false},
      {"no_identification_header", changed([](auto& p) { p[0].packets = {header(3, 30)}; }), false},
      {"headers_on_the_first_page", changed([](auto& p) { p[0].packets.push_back(header(3, 20)); }),
       false},
      {"rate_zero", file_of(pages({.rate = 0})), false},
      {"no_channels", file_of(pages({.channels = 0})), false},
      {"short_block_longer", file_of(pages({.blocksizes = 0x8B})), false},
      {"granule_backwards", file_of(pages({.middle_granule = 900})), false},
      {"granule_beyond_the_packets", file_of(pages({.samples = 8 * 1024 + 1})), false},
      {"another_stream", changed([](auto& p) { p[3].serial ^= 1; }), false},
      {"page_left_out", page_left_out(2), false},
      {"second_first_page", changed([](auto& p) { p[2].flags |= kFirst; }), false},
      {"continued_without_a_start", changed([](auto& p) { p[3].flags |= kContinued; }), false},
      {"after_the_end", after_the_end, false},
      {"noise", noise(5000), false},
  };
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "kenali-broken-recordings";
  // A run broken off earlier may have left files here.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& c : cases) {
    // Only the writing is skipped: the missing recording is still asked for below and must fail to
    // start.
    if (!c.bytes) continue;
    // The temporary stream closes at the end of the statement, so each file is complete before
    // recordings_in reads the folder.
    std::ofstream(folder / (c.name + std::string(kRecordingExtension)), std::ios::binary)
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
  // The whole list is compared, so it also shows that no refused recording is reported as
  // finished.
  EXPECT_EQ(sound.take_finished(), (std::vector<std::string>{"good", "stereo_spanning_pages"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kenali::headless
