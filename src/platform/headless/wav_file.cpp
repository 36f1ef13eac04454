// Every length in a WAV file comes from outside: each is checked against what is left of the
// file before it is used, so that no size in a damaged header reads past the end.
#include "platform/headless/wav_file.h"

#include <fstream>
#include <iterator>

namespace kenali::headless {
namespace {

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters. The
// caller must have made sure that four bytes are there.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// A tag is four letters and the literal's closing zero, which is not compared; "fmt " needs its
// space.
bool tag_is(const std::uint8_t* p, const char (&tag)[5]) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// Walks the chunks in file order and returns at the first data chunk, so the format must come
// before it and whatever follows it is not looked at.
std::optional<Recording> parse_wav(std::span<const std::uint8_t> bytes, std::string& problem) {
  auto refuse = [&](const char* why) -> std::optional<Recording> {
    problem = why;
    return std::nullopt;
  };
  if (bytes.size() > kLargestWav) return refuse("too large for one line");
  // The length is tested first, so that both tags lie inside the bytes.
  if (bytes.size() < 12 || !tag_is(bytes.data(), "RIFF") || !tag_is(bytes.data() + 8, "WAVE")) {
    return refuse("not a WAV file");
  }
  // The RIFF size of some writers is wrong; the chunks themselves are checked instead.
  std::size_t at = 12;
  int channels = 0;
  int rate = 0;
  bool have_format = false;
  // at never passes the end, because a chunk is skipped only when it fits in what is left; the
  // subtraction therefore cannot wrap. Fewer than eight bytes at the end hold no chunk header and
  // are ignored.
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t size = le32(chunk + 4);
    const std::size_t left = bytes.size() - at - 8;
    if (tag_is(chunk, "fmt ")) {
      if (have_format) return refuse("two format chunks");
      if (size < 16 || size > left) return refuse("damaged format chunk");
      const std::uint8_t* f = chunk + 8;
      std::uint16_t format = le16(f);
      // The extended format has 24 bytes more than the plain 16: a length field of two, then the
      // 22 it must announce.
      if (format == kExtensible) {
        // The sub-format's first two bytes name the coding, as the plain format does.
        if (size < 40 || le16(f + 16) < 22) return refuse("damaged format chunk");
        format = le16(f + 24);
      }
      channels = le16(f + 2);
      const std::uint32_t sample_rate = le32(f + 4);
      const int bits = le16(f + 14);
      const int block = le16(f + 12);
      if (format != kPcm || bits != 16) return refuse("not 16-bit PCM");
      if (channels < 1 || channels > 2) return refuse("not one or two channels");
      // A block is one sample of every channel, 2 bytes for mono and 4 for stereo; the data loop
      // below steps by just that.
      if (block != 2 * channels) return refuse("damaged format chunk");
      // Checked while still unsigned, so that the conversion to int keeps the value.
      if (sample_rate < kLowestWavRate || sample_rate > kHighestWavRate) {
        return refuse("sample rate out of range");
      }
      rate = static_cast<int>(sample_rate);
      have_format = true;
    } else if (tag_is(chunk, "data")) {
      if (!have_format) return refuse("samples before the format");
      // Measured without the padding byte, so a last chunk of samples that lacks it is still
      // accepted.
      if (size > left) return refuse("cut short");
      // In stereo, 12 bytes are 3 samples and 10 are refused.
      if (size % (2 * channels) != 0) return refuse("damaged sample data");
      const std::size_t count = size / (2 * channels);
      if (count == 0) return refuse("no samples");
      Recording recording{rate, {}};
      recording.samples.reserve(count);
      const std::uint8_t* s = chunk + 8;
      for (std::size_t i = 0; i < count; ++i) {
        if (channels == 1) {
          recording.samples.push_back(static_cast<std::int16_t>(le16(s + 2 * i)));
        } else {
          // Added as int: 30000 and 20000 make 50000, too much for 16 bits, before halving brings
          // it back to 25000.
          const int left_sample = static_cast<std::int16_t>(le16(s + 4 * i));
          const int right_sample = static_cast<std::int16_t>(le16(s + 4 * i + 2));
          recording.samples.push_back(static_cast<std::int16_t>((left_sample + right_sample) / 2));
        }
      }
      return recording;
    }
    // Chunks are padded to an even size.
    const std::size_t padded = size + (size & 1);
    if (padded > left) return refuse("cut short");
    at += 8 + padded;
  }
  return refuse(have_format ? "no samples" : "no format chunk");
}

// The size is asked for first, so that an oversized file is refused before any memory is taken for
// it. If the file has shrunk by the time it is read, the read fails and is reported.
std::optional<Recording> read_wav(const std::filesystem::path& file, std::string& problem) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) {
    problem = error.message();
    return std::nullopt;
  }
  if (size > kLargestWav) {
    problem = "too large for one line";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return parse_wav(bytes, problem);
}

// The fields must be written in exactly this order, as readers find them by position. Samples take
// two bytes each, so the data is even in size and needs no padding.
std::vector<std::uint8_t> wav_bytes(const Recording& recording) {
  const auto data_size = static_cast<std::uint32_t>(recording.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_size);
  put_tag(out, "RIFF");
  // Everything after this field: for 22050 samples, 44100 bytes of data make 44136 here and a file
  // of 44144.
  put32(out, 36 + data_size);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);
  put16(out, kPcm);
  put16(out, 1);
  put32(out, static_cast<std::uint32_t>(recording.sample_rate));
  // Bytes per second, then bytes per block and bits per sample; all three follow from one channel
  // of 16 bits.
  put32(out, static_cast<std::uint32_t>(recording.sample_rate) * 2);
  put16(out, 2);
  put16(out, 16);
  put_tag(out, "data");
  put32(out, data_size);
  for (std::int16_t s : recording.samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace kenali::headless
