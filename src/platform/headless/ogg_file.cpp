// Ogg Vorbis lengths: walks every page, checking its checksum, order and stream, and counts the
// packets that the pages' lacing values lay out, so a cut or damaged file is refused whole.
#include "platform/headless/ogg_file.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace kenali::headless {
namespace {

constexpr std::uintmax_t kLargestRecording = 64u << 20;
constexpr std::size_t kPageHeader = 27;
constexpr std::size_t kIdentificationSize = 30;
constexpr std::uint8_t kContinued = 1, kFirstPage = 2, kLastPage = 4;
constexpr std::int64_t kNoGranule = -1;  // no packet ends on the page

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::int64_t le64(const unsigned char* p) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(le32(p)) |
                                   static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

// Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, no initial or final inversion.
const std::array<std::uint32_t, 256>& crc_table() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

std::uint32_t page_crc(const unsigned char* page, std::size_t size) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];  // the checksum's own field
    crc = (crc << 8) ^ crc_table()[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

// The packets of the stream as the pages deliver them; the three headers are kept whole.
class Packets {
 public:
  void add(const unsigned char* bytes, std::size_t size, bool ends) {
    if (count_ < 3) current_.insert(current_.end(), bytes, bytes + size);
    length_ += size;
    if (!ends) return;
    if (count_ < 3) headers_[count_] = std::move(current_);
    if (count_ >= 3 && length_ > 0) ++audio_;
    ++count_;
    current_.clear();
    length_ = 0;
  }
  // A packet whose last lacing value was 255 goes on in the next page.
  bool open() const { return length_ > 0; }
  std::size_t count() const { return count_; }
  std::int64_t audio() const { return audio_; }
  const std::vector<unsigned char>& header(int i) const { return headers_[i]; }

 private:
  std::array<std::vector<unsigned char>, 3> headers_;
  std::vector<unsigned char> current_;
  std::size_t length_ = 0;
  std::size_t count_ = 0;
  std::int64_t audio_ = 0;  // audio packets that carry data
};

bool is_header(const std::vector<unsigned char>& packet, unsigned char type) {
  return packet.size() >= 7 && packet[0] == type &&
         std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

}  // namespace

std::optional<OggSummary> read_ogg(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size < kPageHeader || size > kLargestRecording) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() != size) return std::nullopt;

  Packets packets;
  std::uint32_t serial = 0;
  std::uint32_t sequence = 0;
  std::int64_t granule = 0;
  bool ended = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (ended) return std::nullopt;  // anything after the last page
    const unsigned char* page = bytes.data() + at;
    const std::size_t left = bytes.size() - at;
    if (left < kPageHeader || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
      return std::nullopt;
    }
    const std::uint8_t flags = page[5];
    const std::size_t segments = page[26];
    if (flags & ~(kContinued | kFirstPage | kLastPage) || left < kPageHeader + segments) {
      return std::nullopt;
    }
    const unsigned char* lacing = page + kPageHeader;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += lacing[i];
    const std::size_t page_size = kPageHeader + segments + body;
    if (left < page_size || le32(page + 22) != page_crc(page, page_size)) return std::nullopt;

    if (at == 0) serial = le32(page + 14);
    if (le32(page + 14) != serial || le32(page + 18) != sequence++) return std::nullopt;
    if (((flags & kFirstPage) != 0) != (at == 0)) return std::nullopt;
    if (((flags & kContinued) != 0) != packets.open()) return std::nullopt;

    const unsigned char* data = lacing + segments;
    const std::size_t packets_before = packets.count();
    for (std::size_t i = 0; i < segments; ++i) {
      packets.add(data, lacing[i], lacing[i] < 255);
      data += lacing[i];
    }

    const std::int64_t page_granule = le64(page + 6);
    if (page_granule != kNoGranule) {
      if (page_granule < granule) return std::nullopt;  // granules never go back
      granule = page_granule;
    } else if (packets.count() != packets_before) {
      return std::nullopt;  // a packet ends here, so the page must say where
    }
    // The identification header stands alone on the first page.
    if (at == 0 && (packets.count() != 1 || packets.open())) return std::nullopt;
    ended = (flags & kLastPage) != 0;
    at += page_size;
  }
  if (!ended || packets.count() < 3 || packets.open()) return std::nullopt;

  const auto& id = packets.header(0);
  if (id.size() != kIdentificationSize || !is_header(id, 1) || le32(id.data() + 7) != 0 ||
      !is_header(packets.header(1), 3) || !is_header(packets.header(2), 5)) {
    return std::nullopt;
  }
  const int channels = id[11];
  const std::uint32_t rate = le32(id.data() + 12);
  const int short_block = id[28] & 0x0F, long_block = id[28] >> 4;
  if (channels < 1 || rate < 1 ||
      rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) || short_block < 6 ||
      long_block > 13 || short_block > long_block || (id[29] & 1) == 0) {
    return std::nullopt;
  }
  // No audio packet yields more than half a long block: a larger count is a damaged granule.
  if (granule > packets.audio() * ((std::int64_t{1} << long_block) / 2)) return std::nullopt;

  OggSummary summary;
  summary.sample_rate = static_cast<int>(rate);
  summary.channels = channels;
  summary.sample_frames = granule;
  summary.seconds = static_cast<double>(granule) / summary.sample_rate;
  return summary;
}

}  // namespace kenali::headless
