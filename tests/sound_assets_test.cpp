// The committed voice recordings: every sound the game names is there, decodes to as many samples
// as its container says, is audible and short enough that the quiz is not kept waiting; nothing
// else lies in the folder.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "platform/headless/ogg_file.h"
#include "platform/headless/timed_sound.h"

namespace {

namespace content = kenali::content;
namespace fs = std::filesystem;

struct NamedSound {
  std::string asset;
  double budget_seconds;  // the recording must be shorter than this
};

const fs::path& sounds_dir() {
  static const fs::path dir = fs::path(KENALI_SOURCE_DIR) / "assets" / "sounds";
  return dir;
}

std::vector<NamedSound> named_sounds() {
  std::vector<NamedSound> sounds;
  for (const content::Category& category : content::categories()) {
    for (const content::Item& item : category.items) {
      sounds.push_back({std::string(item.key), 1.9});
      sounds.push_back({std::string(item.question_sound), 3.0});
    }
  }
  sounds.push_back({std::string(content::kRightSound), 1.6});
  sounds.push_back({std::string(content::kWrongSound), 1.6});
  return sounds;
}

fs::path path_of(const std::string& asset) {
  return sounds_dir() / (asset + std::string(kenali::headless::kRecordingExtension));
}

struct Decoded {
  int sample_rate = 0;
  int channels = 0;
  long long declared_samples = 0;  // what libvorbisfile reads from the container
  long long samples = 0;           // what it decodes
  double peak = 0;                 // largest absolute sample, 0 to 1
};

// Decodes the whole recording with libvorbisfile, as the window's mixer does.
std::optional<Decoded> decode(const fs::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
  Decoded decoded;
  const vorbis_info* info = ov_info(&vorbis, -1);
  decoded.sample_rate = static_cast<int>(info->rate);
  decoded.channels = info->channels;
  decoded.declared_samples = ov_pcm_total(&vorbis, -1);
  float** channels = nullptr;
  int section = 0;
  for (long got; (got = ov_read_float(&vorbis, &channels, 4096, &section)) != 0;) {
    if (got < 0) {
      ov_clear(&vorbis);
      return std::nullopt;
    }
    for (int c = 0; c < decoded.channels; ++c) {
      for (long i = 0; i < got; ++i) {
        decoded.peak = std::max(decoded.peak, static_cast<double>(std::abs(channels[c][i])));
      }
    }
    decoded.samples += got;
  }
  ov_clear(&vorbis);
  return decoded;
}

TEST(SoundAssets, EveryNamedSoundDecodesInTheCommonFormatToItsDeclaredLength) {
  for (const NamedSound& sound : named_sounds()) {
    SCOPED_TRACE(sound.asset);
    const auto summary = kenali::headless::read_ogg(path_of(sound.asset));
    const auto decoded = decode(path_of(sound.asset));
    if (!summary || !decoded) {
      ADD_FAILURE() << path_of(sound.asset) << " is missing or not Ogg Vorbis";
      continue;
    }
    EXPECT_EQ(summary->sample_rate, 22050);
    EXPECT_EQ(summary->channels, 1);
    EXPECT_EQ(decoded->sample_rate, summary->sample_rate);
    EXPECT_EQ(decoded->channels, summary->channels);
    EXPECT_EQ(decoded->declared_samples, summary->sample_frames);
    EXPECT_EQ(decoded->samples, summary->sample_frames)
        << "the headless length is not the heard one";
    EXPECT_GT(decoded->peak, 0.1) << "silent or nearly so";
    EXPECT_LT(decoded->peak, 1.0) << "clipped";
  }
}

TEST(SoundAssets, EveryNamedSoundKeepsToItsLengthBudget) {
  for (const NamedSound& sound : named_sounds()) {
    SCOPED_TRACE(sound.asset);
    const auto summary = kenali::headless::read_ogg(path_of(sound.asset));
    if (!summary) continue;  // reported by the decoding test
    EXPECT_GT(summary->seconds, 0.2);
    EXPECT_LT(summary->seconds, sound.budget_seconds);
  }
}

TEST(SoundAssets, NoSoundLiesThereThatNothingNames) {
  std::set<std::string> named;
  for (const NamedSound& sound : named_sounds()) named.insert(path_of(sound.asset).filename());
  ASSERT_TRUE(fs::is_directory(sounds_dir())) << sounds_dir();
  for (const fs::directory_entry& entry : fs::directory_iterator(sounds_dir())) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(named.count(file)) << file << " is named by no item, question or feedback";
  }
}

}  // namespace
