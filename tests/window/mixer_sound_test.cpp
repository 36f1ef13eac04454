// Sounds on SDL_mixer, on SDL's dummy audio driver: played on the device, timed in frames.
#include "platform/sdl/mixer_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/headless/family_voice.h"
#include "platform/headless/wav_file.h"
#include "vorbis_tone.h"

namespace kenali::sdl {
namespace {

// Each test gets a folder of freshly written recordings and a MixerSound opened on it. The tests
// step the frame number themselves, faster than real time, so a sound's end is counted in frames
// while Mix_Playing() tells what the device is doing at that moment.
class MixerSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already set in the environment. It must be set before the device
    // is opened below.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    folder_ = std::filesystem::temp_directory_path() /
              ("kenali_mixer_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    write_vorbis_tone(folder_ / "half.ogg", 11025);  // 0.5 s: 15 frames
    write_vorbis_tone(folder_ / "tenth.ogg", 2205);  // 0.1 s: 3 frames
    write_vorbis_tone(folder_ / "cut.ogg", 11025);
    // Without its last 100 bytes the file still begins as a proper recording but breaks off before
    // its end. The tests expect it to count as broken, not to play short.
    std::filesystem::resize_file(folder_ / "cut.ogg",
                                 std::filesystem::file_size(folder_ / "cut.ogg") - 100);
    write_vorbis_tone(folder_ / "empty.ogg", 0);
    std::string error;
    sound_ = MixerSound::open(folder_, {"refused"}, error);
    if (!sound_) GTEST_SKIP() << "no dummy audio device: " << error;
  }
  // This also runs after a skip in SetUp(), when sound_ is null and the reset does nothing.
  void TearDown() override {
    sound_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Runs frames from..to, returning the sounds reported finished in each.
  std::vector<std::vector<std::string>> frames(Frame from, Frame to) {
    // Both ends are included, and entry i belongs to frame from + i: frames(2, 16) gives 15
    // entries, the last for frame 16. Calls must carry on from the frame reached before, as the
    // sound's clock is moved on at each step.
    std::vector<std::vector<std::string>> finished;
    for (Frame f = from; f <= to; ++f) {
      sound_->advance_to(f);
      finished.push_back(sound_->take_finished());
    }
    return finished;
  }

  std::filesystem::path folder_;
  std::unique_ptr<MixerSound> sound_;
};

TEST_F(MixerSoundTest, PlaysOnTheDeviceForItsLengthInFrames) {
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("half"));
  EXPECT_TRUE(sound_->is_playing("half")) << "playing from the moment it started";
  EXPECT_EQ(Mix_Playing(-1), 1);
  const auto finished = frames(2, 16);
  // Written as i + 1 < size() because size() - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < finished.size(); ++i) EXPECT_TRUE(finished[i].empty());
  EXPECT_EQ(finished.back(), std::vector<std::string>{"half"}) << "over in frame 1 + 15";
  EXPECT_FALSE(sound_->is_playing("half"));
}

// Three frames each: the first copy runs from frame 1 to 4, the second from 2 to 5. The end is
// reported by name, so it waits for the last copy and comes once, in frame 5.
TEST_F(MixerSoundTest, TheSameSoundTwicePlaysTwiceAndEndsOnce) {
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("tenth"));
  sound_->advance_to(2);
  ASSERT_TRUE(sound_->start("tenth"));
  EXPECT_EQ(Mix_Playing(-1), 2);
  for (const auto& ended : frames(3, 4)) EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(sound_->is_playing("tenth")) << "the first has ended, the second plays on";
  EXPECT_EQ(frames(5, 5).front(), std::vector<std::string>{"tenth"});
  EXPECT_FALSE(sound_->is_playing("tenth"));
}

// SDL_mixer starts out with 8 channels, so playing 40 sounds together depends on more being
// allocated.
TEST_F(MixerSoundTest, ManyAtOnceAllPlay) {
  sound_->advance_to(1);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(sound_->start("half"));
  EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(MixerSoundTest, StoppedSoundsAreNotReportedAsEnded) {
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("half"));
  ASSERT_TRUE(sound_->start("tenth"));
  sound_->stop_all();
  EXPECT_FALSE(sound_->is_playing("half"));
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Frame 20 lies beyond both natural ends, 4 for the short sound and 16 for the long one, so a
  // late report would be seen.
  for (const auto& ended : frames(2, 20)) EXPECT_TRUE(ended.empty());
}

TEST_F(MixerSoundTest, BrokenAndRefusedSoundsDoNotStartAndAreReportedOnce) {
  sound_->advance_to(1);
  ::testing::internal::CaptureStderr();
  // The second attempt, and the prepare() after it, meet assets already known to be bad and must
  // add no further warning.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (const char* asset : {"cut", "empty", "missing", "refused"}) {
      EXPECT_FALSE(sound_->start(asset)) << asset;
      EXPECT_FALSE(sound_->is_playing(asset)) << asset;
    }
  }
  sound_->prepare({"cut", "half"});
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Mix_Playing(-1), 0);
  for (const char* asset : {"'cut'", "'empty'", "'missing'"}) {
    // A second search from just past the first match shows whether the name was reported again.
    const auto first = warnings.find(asset);
    EXPECT_NE(first, std::string::npos) << asset;
    EXPECT_EQ(warnings.find(asset, first + 1), std::string::npos) << asset << " twice";
  }
  EXPECT_EQ(warnings.find("refused"), std::string::npos) << "refusing is no fault";
}

TEST_F(MixerSoundTest, ASoundTheDeviceRefusesHasNotStarted) {
  struct Case {
    int refusals;  // how many plays in a row the device refuses
    bool started;
    int warnings;
  };
  // One refusal is followed by one more try. With 1, the first play fails and the second succeeds
  // without a word; with 2, both fail and a single warning is written; 9 gives the same result as
  // 2.
  for (const Case c : {Case{0, true, 0}, Case{1, true, 0}, Case{2, false, 1}, Case{9, false, 1}}) {
    SCOPED_TRACE("refusals " + std::to_string(c.refusals));
    // Assigning alone would open the new sound while the old one still stood, and SDL_mixer's
    // channels are shared by the whole process.
    sound_.reset();
    int refusals = c.refusals;
    std::string error;
    // Stands in for the device's play call and, like Mix_PlayChannel(), returns -1 on failure. It
    // refers to refusals, which lasts for one round, so no sound may be started after the round
    // until sound_ has been replaced.
    sound_ = MixerSound::open(folder_, {}, error, [&](Mix_Chunk* chunk) {
      if (refusals-- > 0) {
        // The warning is expected to quote this text, so the reason has to be set as SDL_mixer
        // would set it.
        Mix_SetError("refused by the test");
        return -1;
      }
      return Mix_PlayChannel(-1, chunk, 0);
    });
    ASSERT_TRUE(sound_) << error;
    sound_->advance_to(1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sound_->start("tenth"), c.started) << "one refusal is met by more channels";
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound_->is_playing("tenth"), c.started);
    EXPECT_EQ(Mix_Playing(-1), c.started ? 1 : 0);
    // A warning is one line, so counting line ends counts warnings.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), c.warnings) << warnings;
    if (c.warnings) {
      EXPECT_NE(warnings.find("'tenth' (refused by the test)"), std::string::npos);
    }
    const auto finished = frames(2, 10);
    const bool ended = std::any_of(finished.begin(), finished.end(),
                                   [](const auto& ended) { return !ended.empty(); });
    EXPECT_EQ(ended, c.started) << "only a sound that started is reported as ended";
  }
}

TEST_F(MixerSoundTest, PreparingKeepsTheScreensOwnAndFreesTheLeastRecentlyUsedBeyondTheBudget) {
  for (const char* name : {"a", "b", "c"}) write_vorbis_tone(folder_ / (std::string(name) + ".ogg"), 11025);
  sound_->prepare({"a"});
  const std::size_t one = sound_->bytes();
  EXPECT_EQ(one, 11025u * 2) << "22,050 Hz mono 16-bit, as recorded";
  // Room for two and a half recordings: 55,125 bytes, where two take 44,100 and three 66,150. The
  // half makes clear that a third goes over the budget.
  sound_->set_budget(2 * one + one / 2);
  sound_->prepare({"b"});
  EXPECT_EQ(sound_->loaded_count(), 2u) << "the screen left is kept while there is room";
  sound_->prepare({"c"});
  EXPECT_FALSE(sound_->is_loaded(Language::indonesian, "a")) << "the least recently used goes";
  EXPECT_EQ(sound_->bytes(), 2 * one);
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("b"));
  // Now a belongs to the screen and b is on a channel, which leaves c as the only one that can go,
  // although it was prepared after b.
  sound_->prepare({"a"});
  EXPECT_TRUE(sound_->is_loaded(Language::indonesian, "b")) << "a sound still playing is kept";
  EXPECT_FALSE(sound_->is_loaded(Language::indonesian, "c"));
  EXPECT_EQ(Mix_Playing(-1), 1);
  sound_->prepare({"a", "b", "c"});
  EXPECT_EQ(sound_->bytes(), 3 * one) << "a screen's own sounds are kept even beyond the budget";
}

TEST_F(MixerSoundTest, GettingReadyAheadDecodesWhatWouldPlayQuietlyAndOnlyOnce) {
  using Got = SoundStore::Got;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sound_->get_ready("half"), Got::decoded);
  EXPECT_EQ(sound_->get_ready("half"), Got::ready);
  EXPECT_EQ(sound_->get_ready("not_yet"), Got::absent);
  // The same broken file that start() warns about is passed over silently here, and a later
  // start() may still report it.
  EXPECT_EQ(sound_->get_ready("cut"), Got::absent);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing said ahead of the screen";
  EXPECT_EQ(sound_->loaded_count(), 1u) << "nor remembered as broken";
  // The earlier answer of absent must not stick, or a recording that arrives while the program
  // runs would never be found.
  write_vorbis_tone(folder_ / "not_yet.ogg", 2205);  // its file arrives later
  EXPECT_EQ(sound_->get_ready("not_yet"), Got::decoded);
  const std::size_t bytes = sound_->bytes();
  sound_->prepare({"half", "not_yet"});
  EXPECT_EQ(sound_->bytes(), bytes) << "the screen finds them decoded";

  // With the family's recording of a line, that is what gets ready, and what plays.
  const std::filesystem::path family_folder = folder_ / "family";
  std::filesystem::create_directories(family_folder / "id");
  const std::vector<std::uint8_t> wav =
      headless::wav_bytes({22050, std::vector<std::int16_t>(22050, 1000)});  // 1 s: 30 frames
  std::ofstream(family_folder / "id" / "tenth.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  headless::FamilyVoice family(family_folder, [](std::string_view) { return 5.0; });
  // The family's voice is handed over when the sound is opened, so a new one is needed. It starts
  // with nothing decoded, which makes the byte counts below exact.
  sound_.reset();
  std::string error;
  sound_ = MixerSound::open(folder_, {}, error, {}, kWindowBufferSamples, &family);
  ASSERT_TRUE(sound_) << error;
  EXPECT_EQ(sound_->get_ready("tenth"), Got::decoded);
  // One second is 22,050 samples of two bytes, 44,100 in all; the built-in recording would take
  // 4,410.
  EXPECT_EQ(sound_->bytes(), 22050u * 2) << "the family's second, not the built-in tenth";
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("tenth"));
  EXPECT_EQ(sound_->bytes(), 22050u * 2) << "nothing more decoded to play it";
  EXPECT_TRUE(frames(2, 30).back().empty());
  // Started in frame 1 and 30 frames long, it ends in frame 31. The built-in one would have ended
  // in frame 4.
  EXPECT_EQ(frames(31, 31).back(), std::vector<std::string>{"tenth"});
}

TEST_F(MixerSoundTest, ASoundAheadNeverFreesOnePlayingTheScreensOwnOrOneWantedMore) {
  using Got = SoundStore::Got;
  for (const char* name : {"a", "b", "c", "d"}) write_vorbis_tone(folder_ / (std::string(name) + ".ogg"), 11025);
  sound_->prepare({"a"});
  // Room for exactly two recordings, so each further one has to push another out or be turned
  // away.
  sound_->set_budget(2 * sound_->bytes());
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("b"));  // 15 frames
  sound_->keep_ahead({"c", "d"});
  // The two places are held by a, the screen's own, and b, which is playing. Neither may be freed
  // for a sound that is only wanted ahead.
  EXPECT_EQ(sound_->get_ready("c"), Got::no_room);
  EXPECT_TRUE(sound_->is_loaded(Language::indonesian, "a"));
  EXPECT_TRUE(sound_->is_loaded(Language::indonesian, "b"));
  EXPECT_FALSE(sound_->is_loaded(Language::indonesian, "c"));
  frames(2, 16);
  ASSERT_FALSE(sound_->is_playing("b"));
  // By the frame count b is over, but the frames above passed in far less than its half second, so
  // its channel may still be reading the recording. Halting the channels lets it be freed.
  Mix_HaltChannel(-1);  // the device, in real time, has played it out too
  EXPECT_EQ(sound_->get_ready("c"), Got::decoded) << "b has ended";
  EXPECT_FALSE(sound_->is_loaded(Language::indonesian, "b"));
  // The order given to keep_ahead() counts: c stands before d, so d may not take its place.
  EXPECT_EQ(sound_->get_ready("d"), Got::no_room) << "c is wanted ahead too, and likelier";
  // With c off the list, nothing protects it any longer and its place goes to d.
  sound_->keep_ahead({"d"});
  EXPECT_EQ(sound_->get_ready("d"), Got::decoded);
  EXPECT_TRUE(sound_->is_loaded(Language::indonesian, "a"));
  EXPECT_FALSE(sound_->is_loaded(Language::indonesian, "c"));
  EXPECT_LE(sound_->bytes(), 2 * 11025u * 2);
}

// On a slow device a screen starts without decoding its sounds: they wait for the work ahead,
// or are decoded when they play, and are the screen's own all the same.
TEST_F(MixerSoundTest, PreparingAheadDecodesNothingAndTheWaitingSoundsStillPlayAndStay) {
  using Got = SoundStore::Got;
  for (const char* name : {"a", "b", "c"}) write_vorbis_tone(folder_ / (std::string(name) + ".ogg"), 11025);
  sound_->prepare({"a"});
  const std::size_t one = sound_->bytes();
  sound_->set_prepare_ahead(true);
  sound_->prepare({"a", "b", "c"});
  EXPECT_EQ(sound_->bytes(), one) << "nothing decoded";
  EXPECT_TRUE(sound_->has_waiting());
  EXPECT_EQ(sound_->take_waiting(), (std::vector<std::string>{"b", "c"})) << "a is decoded already";
  EXPECT_FALSE(sound_->has_waiting()) << "taken once";
  // Room for one recording, which a already fills. All three still end up loaded, because the
  // screen's own sounds may exceed the budget, and b and c remain its own after take_waiting() has
  // handed them out.
  sound_->set_budget(one);
  EXPECT_EQ(sound_->get_ready("b"), Got::decoded) << "the screen's own: room is made for it";
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("c")) << "decoded as it plays";
  EXPECT_EQ(Mix_Playing(-1), 1);
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(sound_->is_loaded(Language::indonesian, name)) << name;
  // Decoding at the last moment does not shift the end: frame 1 + 15 is 16.
  EXPECT_EQ(frames(2, 16).back(), std::vector<std::string>{"c"}) << "timed as ever";
}

TEST_F(MixerSoundTest, AfterASwitchTheSameAssetPlaysTheOtherLanguagesRecording) {
  // The Indonesian recordings lie in the folder itself and the English ones in a subfolder under
  // the same names, so one asset name stands for two recordings.
  const std::filesystem::path english = folder_ / voice_subfolder(Language::english);
  std::filesystem::create_directories(english);
  write_vorbis_tone(english / "half.ogg", 2205);  // 0.1 s in English: 3 frames
  sound_->prepare({"half"});
  sound_->advance_to(1);
  ASSERT_TRUE(sound_->start("half"));  // Indonesian, 15 frames
  sound_->set_language(Language::english);
  sound_->prepare({"half"});
  // Recordings are kept by language as well as by name; otherwise the second would replace the
  // first while the device was still playing it.
  EXPECT_EQ(sound_->loaded_count(), 2u) << "the Indonesian one still plays";
  sound_->advance_to(2);
  ASSERT_TRUE(sound_->start("half"));
  EXPECT_EQ(Mix_Playing(-1), 2);
  // The English copy runs from frame 2 to 5, the Indonesian one from 1 to 16. They share a name,
  // so frame 5 reports nothing and the single report comes in frame 16.
  EXPECT_EQ(frames(3, 5).back(), std::vector<std::string>{}) << "the first plays on";
  EXPECT_TRUE(sound_->is_playing("half"));
  EXPECT_EQ(frames(6, 16).back(), std::vector<std::string>{"half"});
  sound_->advance_to(17);
  ASSERT_TRUE(sound_->start("half"));
  // Started in frame 17, the English recording ends in frame 20; the Indonesian one would have
  // lasted until frame 32.
  EXPECT_EQ(frames(18, 20).back(), std::vector<std::string>{"half"}) << "English: 3 frames";
}

}  // namespace
}  // namespace kenali::sdl
