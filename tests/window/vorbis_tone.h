// Writes test recordings: a tone encoded as Ogg Vorbis with libvorbisenc.
#pragma once

#include <filesystem>

namespace kenali::sdl {

// A mono tone of that many samples at 22050 Hz; no samples gives a file of headers only.
void write_vorbis_tone(const std::filesystem::path& file, int samples);

}  // namespace kenali::sdl
