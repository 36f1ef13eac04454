// The committed voice recordings: every sound the game names is there, plays, and is short
// enough that the quiz is not kept waiting; nothing else lies in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "platform/headless/wav_file.h"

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

fs::path path_of(const std::string& asset) { return sounds_dir() / (asset + ".wav"); }

TEST(SoundAssets, EveryNamedSoundDecodesInTheCommonFormatAndIsAudible) {
  for (const NamedSound& sound : named_sounds()) {
    SCOPED_TRACE(sound.asset);
    const auto wav = kenali::headless::read_wav(path_of(sound.asset));
    if (!wav) {
      ADD_FAILURE() << path_of(sound.asset) << " is missing or not PCM WAV";
      continue;
    }
    EXPECT_EQ(wav->sample_rate, 22050);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits_per_sample, 16);
    EXPECT_GT(wav->peak, 0.1) << "silent or nearly so";
    EXPECT_LT(wav->peak, 1.0) << "clipped";
  }
}

TEST(SoundAssets, EveryNamedSoundKeepsToItsLengthBudget) {
  for (const NamedSound& sound : named_sounds()) {
    SCOPED_TRACE(sound.asset);
    const auto wav = kenali::headless::read_wav(path_of(sound.asset));
    if (!wav) continue;  // reported by the decoding test
    EXPECT_GT(wav->seconds, 0.2);
    EXPECT_LT(wav->seconds, sound.budget_seconds);
  }
}

TEST(SoundAssets, NoSoundLiesThereThatNothingNames) {
  std::set<std::string> named;
  for (const NamedSound& sound : named_sounds()) named.insert(sound.asset + ".wav");
  ASSERT_TRUE(fs::is_directory(sounds_dir())) << sounds_dir();
  for (const fs::directory_entry& entry : fs::directory_iterator(sounds_dir())) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(named.count(file)) << file << " is named by no item, question or feedback";
  }
}

}  // namespace
