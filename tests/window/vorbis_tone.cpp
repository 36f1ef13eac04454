// The encoder's usual sequence: three header packets, then the samples block by block.
#include "vorbis_tone.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace kenali::sdl {
namespace {

// Encodes a mono sine as Ogg Vorbis: the encoder's packets are queued in one Ogg stream, and the
// pages it yields are appended to the file. Header packets go first, then audio. With flush,
// partly filled pages are forced out too; without it, packets wait until the library has a page's
// worth.
void write_pages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}

}  // namespace

void write_vorbis_tone(const std::filesystem::path& file, int samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, 22050, 0.0f) != 0) throw std::runtime_error("vorbisenc");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::ofstream out(file, std::ios::binary);
  ogg_packet id, tags, setup;
  vorbis_analysis_headerout(&dsp, &comment, &id, &tags, &setup);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &tags);
  ogg_stream_packetin(&stream, &setup);
  // Flushed so that the audio starts on a fresh page, as Vorbis in Ogg requires.
  write_pages(out, stream, true);

  if (samples > 0) {
    float** buffer = vorbis_analysis_buffer(&dsp, samples);
    // 0.06 radians a sample at 22050 Hz is a tone of about 211 Hz.
    for (int i = 0; i < samples; ++i)
      buffer[0][i] = 0.25f * std::sin(static_cast<float>(i) * 0.06f);
    vorbis_analysis_wrote(&dsp, samples);
  }
  // Zero samples marks the end of the input, so the encoder can drain its last blocks.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      write_pages(out, stream, false);
    }
  }
  write_pages(out, stream, true);

  // The info goes last, since the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

}  // namespace kenali::sdl
