// The committed voice recordings, in each language: every sound the game names is there, decodes
// to as many samples as its container says, is audible and short enough that the quiz is not
// kept waiting; nothing else lies in the folders.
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
#include "core/language.h"
#include "platform/headless/ogg_file.h"
#include "platform/headless/timed_sound.h"

namespace {

namespace content = kenali::content;
namespace fs = std::filesystem;
using kenali::Language;

constexpr Language kLanguages[] = {Language::indonesian, Language::english};

// The budget is a strict limit in seconds and holds for both languages alike, because the list is
// built without regard to language.
struct NamedSound {
  std::string asset;
  double budget_seconds;  // the recording must be shorter than this
};

fs::path sounds_dir(Language language) {
  return fs::path(KENALI_SOURCE_DIR) / "assets" / "sounds" / kenali::voice_subfolder(language);
}

// Builds the one list that all three tests work from: two entries per catalogue item (its name and
// its question) and three shared sounds, so n items give 2n + 3 entries. A sound the game starts
// to use must be added here, or the last test reports its file as named by nothing.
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
  sounds.push_back({std::string(content::kGreetingSound), 1.6});
  return sounds;
}

fs::path path_of(Language language, const std::string& asset) {
  // The extension is joined to the name as text before the path is built; a second slash operator
  // would make it a path component of its own.
  return sounds_dir(language) / (asset + std::string(kenali::headless::kRecordingExtension));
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
  // When opening fails there is nothing to release, so this is the one exit without ov_clear.
  if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
  Decoded decoded;
  // The info block belongs to the decoder, so its figures are copied out while the file is still
  // open.
  const vorbis_info* info = ov_info(&vorbis, -1);
  decoded.sample_rate = static_cast<int>(info->rate);
  decoded.channels = info->channels;
  decoded.declared_samples = ov_pcm_total(&vorbis, -1);
  float** channels = nullptr;
  int section = 0;
  // Each call gives at most 4096 samples per channel and often fewer. Zero means the end and a
  // negative value an error, so the loop must run until zero and not stop at a short read.
  for (long got; (got = ov_read_float(&vorbis, &channels, 4096, &section)) != 0;) {
    // A gap in the data is also reported as a negative value, so a damaged recording counts as
    // undecodable even if later parts could still be read.
    if (got < 0) {
      ov_clear(&vorbis);
      return std::nullopt;
    }
    for (int c = 0; c < decoded.channels; ++c) {
      for (long i = 0; i < got; ++i) {
        decoded.peak = std::max(decoded.peak, static_cast<double>(std::abs(channels[c][i])));
      }
    }
    // Counts samples per channel, not the total over channels, so the sum can be compared with the
    // container's figure.
    decoded.samples += got;
  }
  ov_clear(&vorbis);
  return decoded;
}

TEST(SoundAssets, EveryNamedSoundDecodesInTheCommonFormatToItsDeclaredLength) {
  for (Language language : kLanguages) {
    for (const NamedSound& sound : named_sounds()) {
      const fs::path file = path_of(language, sound.asset);
      SCOPED_TRACE(file.string());
      const auto summary = kenali::headless::read_ogg(file);
      const auto decoded = decode(file);
      // Records the failure and goes on, so one bad file does not hide the state of the others; an
      // ASSERT would leave the test here.
      if (!summary || !decoded) {
        ADD_FAILURE() << file << " is missing or not Ogg Vorbis";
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
      // Decoded floats are not clamped to 1, so an overdriven recording shows up as a peak of 1.0
      // or more.
      EXPECT_LT(decoded->peak, 1.0) << "clipped";
    }
  }
}

TEST(SoundAssets, EveryNamedSoundKeepsToItsLengthBudgetInEachLanguage) {
  for (Language language : kLanguages) {
    for (const NamedSound& sound : named_sounds()) {
      const fs::path file = path_of(language, sound.asset);
      SCOPED_TRACE(file.string());
      const auto summary = kenali::headless::read_ogg(file);
      if (!summary) continue;  // reported by the decoding test
      EXPECT_GT(summary->seconds, 0.2);
      EXPECT_LT(summary->seconds, sound.budget_seconds);
    }
  }
}

TEST(SoundAssets, NoSoundLiesThereThatNothingNamesInEitherLanguage) {
  std::set<std::string> named;
  for (const NamedSound& sound : named_sounds()) {
    // File names are the same in both languages and only the folder differs, so one set built from
    // the Indonesian paths serves both.
    named.insert(path_of(Language::indonesian, sound.asset).filename());
  }
  for (Language language : kLanguages) {
    const fs::path folder = sounds_dir(language);
    // Iterating over a missing folder would throw, so the test stops here with the folder's name
    // instead.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      // The other language's folder, inside the Indonesian one.
      if (language == Language::indonesian && entry.is_directory() &&
          entry.path().filename() == kenali::voice_subfolder(Language::english)) {
        continue;
      }
      const std::string file = entry.path().filename().string();
      EXPECT_TRUE(named.count(file))
          << entry.path() << " is named by no item, question or feedback";
    }
  }
}

}  // namespace
