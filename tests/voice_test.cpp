// The family's voice below the screens: the WAV reader and writer, how a take is trimmed,
// levelled and judged, the folder of recordings, and the sound service playing them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "content/voice_lines.h"
#include "platform/headless/family_voice.h"
#include "platform/headless/timed_sound.h"
#include "platform/headless/voice_take.h"
#include "platform/headless/wav_file.h"
#include "runner/voice_folder.h"

namespace kenali::headless {
namespace {

// Decibels relative to full scale: 1.0 gives 0 and 0.1 gives -20. The level must be above zero to
// give a finite number.
double db(double level) { return 20 * std::log10(level); }

// Samples are divided by 32768, so a signal that stays at -32768 would come out as exactly 0 dB.
// The recording must hold at least one sample, because the sum is divided by their number.
double rms_db(const Recording& r) {
  double sum = 0;
  for (auto s : r.samples) sum += (s / 32768.0) * (s / 32768.0);
  return db(std::sqrt(sum / r.samples.size()));
}
// The sample is an int before abs, so -32768 has the absolute value 32768, which a 16-bit number
// could not hold.
double peak_db(const Recording& r) {
  int peak = 0;
  for (auto s : r.samples) peak = std::max(peak, std::abs(int{s}));
  return db(peak / 32768.0);
}

// seconds of a tone at that level (dB of full scale), a hint of noise in the quiet around.
std::vector<float> tone(int rate, double seconds, double level_db, double hz = 220) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  // The level is meant as RMS, and a sine's peak is the square root of two higher. For -20 dB the
  // RMS is 0.1 and the amplitude 0.141, which is why rms_db reads back the level that was asked
  // for.
  const double a = std::pow(10, level_db / 20) * std::sqrt(2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(a * std::sin(2 * std::numbers::pi * hz * i / rate));
  }
  return out;
}
// A 50 Hz hum at -70 dB instead of zeros, so the trimming must tell a voice from faint noise and
// not merely from nothing.
std::vector<float> quiet(int rate, double seconds) { return tone(rate, seconds, -70, 50); }
std::vector<float> join(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Writes everything up to the first sample, 44 bytes with the usual fmt size of 16. data_size is
// only what the header claims; the caller appends the samples, and may append fewer to make a
// damaged file.
std::vector<std::uint8_t> header(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                                 std::uint16_t bits, std::uint32_t data_size,
                                 std::uint32_t fmt_size = 16) {
  std::vector<std::uint8_t> b;
  // Writes the lowest n bytes of v, lowest first, as WAV wants them: put(44100, 4) gives 44 AC 00
  // 00 in hexadecimal.
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF"); put(36 + data_size, 4); tag("WAVE");
  tag("fmt "); put(fmt_size, 4); put(format, 2); put(channels, 2); put(rate, 4);
  // Bytes per second, then bytes per frame of all channels: 44100 Hz in two channels of 16 bits
  // gives 176400 and 4.
  put(rate * channels * bits / 8, 4); put(channels * bits / 8, 2); put(bits, 2);
  // A longer fmt chunk is filled up with zeros, so that the data chunk begins where fmt_size says
  // it does.
  for (std::uint32_t i = 16; i < fmt_size; ++i) b.push_back(0);
  tag("data"); put(data_size, 4);
  return b;
}

TEST(Wav, WrittenFilesReadBackSampleForSample) {
  // Includes both ends of the 16-bit range and the values around zero, where a wrong scale or a
  // lost sign would show.
  Recording r{22050, {0, 1, -1, 32767, -32768, 1234}};
  std::string problem;
  const auto bytes = wav_bytes(r);
  const auto back = parse_wav(bytes, problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->sample_rate, 22050);
  EXPECT_EQ(back->samples, r.samples);
}

TEST(Wav, TwoChannelsAreMixedToOneAndOtherChunksSkipped) {
  auto b = header(1, 2, 44100, 16, 8);
  // A LIST chunk of odd size (padded) between fmt and data.
  const std::vector<std::uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // The last eight bytes are the data tag and its size, so the LIST chunk lands in front of them.
  // Its size says 3 but it takes 4 bytes; a reader that forgets the padding looks for the next tag
  // one byte too early.
  b.insert(b.end() - 8, list.begin(), list.end());
  for (std::int16_t s : {100, 300, -200, -400}) {
    b.push_back(static_cast<std::uint8_t>(s));
    // The cast to unsigned takes the bit pattern before the shift: -200 is FF38 in hexadecimal and
    // is written as 38, FF.
    b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
  }
  std::string problem;
  const auto r = parse_wav(b, problem);
  ASSERT_TRUE(r) << problem;
  // Samples alternate between the channels and each pair is averaged: 100 and 300 give 200, -200
  // and -400 give -300.
  EXPECT_EQ(r->samples, (std::vector<std::int16_t>{200, -300}));
  EXPECT_EQ(r->sample_rate, 44100);
}

TEST(Wav, DamagedOrForeignFilesAreRefusedWithAReason) {
  // The header claims four bytes of samples but has none yet, so each case below decides how many
  // really follow.
  const auto good = header(1, 1, 22050, 16, 4);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Takes the bytes by value, so good stays unchanged for the next case.
  auto with_samples = [](std::vector<std::uint8_t> b, std::size_t n) {
    b.insert(b.end(), n, 0);
    return b;
  };
  // Each case is meant to break one thing. The good header with 2 bytes falls short of the 4 it
  // claims, and its first 30 of 44 bytes end inside the fmt chunk.
  std::vector<Case> cases{
      {"empty", {}},
      {"not RIFF", with_samples({'R', 'I', 'F', 'X'}, 40)},
      {"cut short in the samples", with_samples(good, 2)},
      {"cut short in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
      {"8-bit", with_samples(header(1, 1, 22050, 8, 4), 4)},
      {"float", with_samples(header(3, 1, 22050, 32, 8), 8)},
      {"three channels", with_samples(header(1, 3, 22050, 16, 6), 6)},
      {"rate zero", with_samples(header(1, 1, 0, 16, 4), 4)},
      {"rate too high", with_samples(header(1, 1, 400000, 16, 4), 4)},
      {"no samples", header(1, 1, 22050, 16, 0)},
      {"odd sample bytes", with_samples(header(1, 1, 22050, 16, 3), 3)},
      {"extensible, too short", with_samples(header(0xFFFE, 1, 22050, 16, 4, 18), 4)},
  };
  // A data chunk claiming 4 GB.
  auto huge = header(1, 1, 22050, 16, 4);
  // The last header byte is the highest of the data size, so 4 becomes FF000004 in hexadecimal,
  // 4278190084. A reader has to compare the size with the bytes that are left; adding it to a
  // 32-bit position would wrap round.
  huge[huge.size() - 1] = 0xFF;
  cases.push_back({"data size past the end", with_samples(huge, 4)});
  // Samples before the format.
  std::vector<std::uint8_t> data_first{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                       'd', 'a', 't', 'a', 2, 0, 0, 0, 0, 0};
  cases.push_back({"data before fmt", data_first});
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(parse_wav(c.bytes, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
  std::string problem;
  // The counterpart to the refusals: the same header with all its four bytes is accepted, so the
  // header itself is not what the cases fail on.
  EXPECT_TRUE(parse_wav(with_samples(good, 4), problem)) << problem;
}

TEST(Resample, KeepsWhatIsHeardAndDropsWhatTheGameRateCannotCarry) {
  const auto low = resample(tone(48000, 1, -20, 1000), 48000, kGameRate);
  EXPECT_NEAR(static_cast<double>(low.size()), kGameRate, 1);
  Recording r{kGameRate, {}};
  // 2000 samples are left out at either end, where the tone starts and stops abruptly and the
  // level is not steady.
  for (std::size_t i = 2000; i < low.size() - 2000; ++i) {
    r.samples.push_back(static_cast<std::int16_t>(std::lround(low[i] * 32767)));
  }
  EXPECT_NEAR(rms_db(r), -20, 0.2);
  // 15 kHz lies above the game rate's 11 kHz: it must not come back as a lower tone.
  const auto high = resample(tone(48000, 1, -20, 15000), 48000, kGameRate);
  Recording h{kGameRate, {}};
  for (std::size_t i = 2000; i < high.size() - 2000; ++i) {
    h.samples.push_back(static_cast<std::int16_t>(std::lround(high[i] * 32767)));
  }
  // Folded down, 15 kHz would come back near 7 kHz at about -20 dB. The limit lets through no more
  // than a hundredth of that amplitude.
  EXPECT_LT(rms_db(h), -60);
}

// Each rate is tried with a faint, a middling and a loud voice, so both raising and lowering the
// level are covered, with and without resampling.
TEST(Take, TrimmedToTheVoiceAndLevelledToTheBuiltInLoudness) {
  for (int rate : {kGameRate, 44100, 48000}) {
    for (double level : {-40.0, -20.0, -6.0}) {
      const auto take = join({quiet(rate, 0.7), tone(rate, 1.0, level), quiet(rate, 0.5)});
      const ProcessedTake p = process_take(take, rate, content::kNameBudgetSeconds, false);
      ASSERT_EQ(p.verdict, TakeVerdict::kept) << rate << " " << level;
      EXPECT_EQ(p.recording.sample_rate, kGameRate);
      // Of the 1.2 s of quiet around the tone only the fixed lead and tail may remain.
      EXPECT_NEAR(p.recording.seconds(), 1.0 + kLeadSeconds + kTailSeconds, 0.02);
      EXPECT_NEAR(rms_db(p.recording), kVoiceLevelDb, 0.5) << rate << " " << level;
      // The small allowance is for rounding to whole samples. A sine peaks only 3 dB above its
      // RMS, so here the ceiling doesn't get in the way of the level.
      EXPECT_LE(peak_db(p.recording), kPeakCeilingDb + 0.01);
    }
  }
}

TEST(Take, PeaksAreKeptUnderTheCeilingEvenWhenTheLevelIsMissed) {
  // Mostly quiet with one loud burst: levelling it to -20 dB RMS would clip the burst.
  const auto take = join({tone(kGameRate, 0.8, -40), tone(kGameRate, 0.005, -3, 1000),
                          tone(kGameRate, 0.3, -40)});
  // The take as a whole is at about -26 dB RMS, so reaching -20 would need some 6 dB more, while
  // the burst already peaks near full scale. The ceiling therefore decides the gain, and the level
  // stays below its goal.
  const ProcessedTake p = process_take(take, kGameRate, content::kNameBudgetSeconds, false);
  ASSERT_EQ(p.verdict, TakeVerdict::kept);
  EXPECT_NEAR(peak_db(p.recording), kPeakCeilingDb, 0.05);
  EXPECT_LT(rms_db(p.recording), kVoiceLevelDb);
}

TEST(Take, TooLongSilentOrCutOffTakesAreRefused) {
  const int rate = 48000;
  // Only the voice counts against the budget: 2.2 s is over a name's 1.9 s, whatever the quiet
  // around it.
  EXPECT_EQ(process_take(join({quiet(rate, 0.3), tone(rate, 2.2, -20), quiet(rate, 0.3)}), rate,
                         content::kNameBudgetSeconds, false).verdict,
            TakeVerdict::too_long);
  // The same take fits a question's budget.
  EXPECT_EQ(process_take(join({quiet(rate, 0.3), tone(rate, 2.2, -20), quiet(rate, 0.3)}), rate,
                         content::kQuestionBudgetSeconds, false).verdict,
            TakeVerdict::kept);
  // Two seconds are longer than the 1.9 s budget, yet with no voice in them the verdict is silent
  // and not too_long.
  EXPECT_EQ(process_take(quiet(rate, 2), rate, 1.9, false).verdict, TakeVerdict::silent);
  EXPECT_EQ(process_take({}, rate, 1.9, false).verdict, TakeVerdict::silent);
  // Stopped by the listener while the voice still sounded: a word cut in two.
  EXPECT_EQ(process_take(join({quiet(rate, 0.3), tone(rate, 1.0, -20)}), rate, 1.9, true).verdict,
            TakeVerdict::too_long);
  // The last argument says the listener stopped the take. It does not refuse a take by itself:
  // with 0.3 s of quiet after the voice the word is whole and is kept.
  EXPECT_EQ(process_take(join({quiet(rate, 0.3), tone(rate, 1.0, -20), quiet(rate, 0.3)}), rate,
                         1.9, true).verdict,
            TakeVerdict::kept);
}

TEST(Listener, StopsAtTheBudgetAfterTheVoiceBeganOrAfterALongSilence) {
  const int rate = 48000;
  TakeListener listener(rate, content::kFeedbackBudgetSeconds);
  // Blocks of 10 ms, 480 samples, are fed in one after another, much as a microphone delivers
  // them.
  const auto silence = quiet(rate, 0.01);
  for (int i = 0; i < 100 && !listener.full(); ++i) listener.hear(silence);  // one second
  EXPECT_FALSE(listener.full());
  const auto voice = tone(rate, 0.01, -20);
  // The count is only a guard: a listener that never filled up would end the loop after ten
  // seconds of voice and fail below, instead of hanging the test.
  int blocks = 0;
  while (!listener.full() && blocks < 1000) {
    listener.hear(voice);
    ++blocks;
  }
  // One second of waiting, the feedback budget of 1.6 s counted from the start of the voice, and
  // the extra that shows a word was cut. full() is asked between blocks, so the end may be off by
  // one block of 0.01 s.
  EXPECT_NEAR(listener.samples().size() / double{rate}, 1.0 + 1.6 + kCutWordSeconds, 0.011);
  // The listener goes a little past the budget on purpose: what it hands over can then be judged
  // too long.
  EXPECT_EQ(process_take(listener.samples(), rate, 1.6, true).verdict, TakeVerdict::too_long);

  TakeListener waiting(rate, 1.9);
  for (int i = 0; i < 1000 && !waiting.full(); ++i) waiting.hear(silence);
  EXPECT_NEAR(waiting.samples().size() / double{rate}, kLongestWaitSeconds, 0.001);
}

class Folder : public ::testing::Test {
 protected:
  // The folder's name carries the seed and the test's name, to keep tests apart. Both language
  // folders must exist before put(), since an ofstream does not create folders.
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("kenali-voice-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "id");
    std::filesystem::create_directories(root / "en");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // when put() returns. An existing file is replaced.
  void put(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(root / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A constant value serves as sound because these tests look only at lengths: 0.5 s at 44100 Hz
  // is 22050 samples.
  static std::vector<std::uint8_t> seconds_of(double seconds, int rate = kGameRate) {
    return wav_bytes({rate, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 1000)});
  }
  std::filesystem::path root;
};

TEST_F(Folder, RecordedLinesPlayForTheirLengthAndTheRestBuiltIn) {
  put("id/kudalaut.wav", seconds_of(1.0));                  // 30 frames
  put("en/kudalaut.wav", seconds_of(0.5, 44100));           // 15 frames
  put("id/tanya_kudalaut.wav", seconds_of(2.9));            // within a question's 3 s
  put("id/biola.wav", seconds_of(2.0));                     // over a name's 1.9 s
  put("id/benar.wav", {'R', 'I', 'F', 'F', 1, 2, 3});        // damaged
  FamilyVoice family(root, content::line_budget_seconds);
  // Every built-in line lasts 7 frames, a length none of the recordings has, so 7 always means the
  // fallback.
  TimedSound sound([](std::string_view) { return std::optional<int>(7); });
  sound.use_family_voice(&family);
  // Plays a line from frame 0 and returns the first frame at which it has ended, or -1 if it still
  // sounds at 199. Stopping everything and setting the clock back comes first, because the call
  // before left it at a later frame.
  auto length = [&](Language language, std::string_view asset) {
    sound.set_language(language);
    sound.stop_all();
    sound.advance_to(0);
    EXPECT_TRUE(sound.start(asset));
    for (Frame f = 1; f < 200; ++f) {
      sound.advance_to(f);
      if (!sound.is_playing(asset)) return static_cast<int>(f);
    }
    return -1;
  };
  EXPECT_EQ(length(Language::indonesian, "kudalaut"), 30);
  EXPECT_EQ(length(Language::english, "kudalaut"), 15);
  // 2.9 s at 30 frames a second are 87 frames. The same length would be refused for a name, so the
  // budget must be looked up per line.
  EXPECT_EQ(length(Language::indonesian, "tanya_kudalaut"), 87);
  EXPECT_EQ(length(Language::indonesian, "biola"), 7);
  EXPECT_EQ(length(Language::indonesian, "benar"), 7);
  EXPECT_EQ(length(Language::indonesian, "salah"), 7);
  EXPECT_EQ(length(Language::english, "halo"), 7);
  // A new take of a line is heard from the next start on; a removed one gives the built-in.
  put("id/kudalaut.wav", seconds_of(0.2));
  // Still the old second of sound: overwriting the file changes nothing until reload() is called
  // for that line. After that, 0.2 s gives 6 frames.
  EXPECT_EQ(length(Language::indonesian, "kudalaut"), 30);
  sound.reload(Language::indonesian, "kudalaut");
  EXPECT_EQ(length(Language::indonesian, "kudalaut"), 6);
  std::filesystem::remove(root / "id/kudalaut.wav");
  sound.reload(Language::indonesian, "kudalaut");
  EXPECT_EQ(length(Language::indonesian, "kudalaut"), 7);
}

TEST_F(Folder, NoFolderMeansNoRecordings) {
  // An empty path switches the family's voice off: looking up a line gives null.
  FamilyVoice none({}, content::line_budget_seconds);
  EXPECT_FALSE(none.in_use());
  EXPECT_EQ(none.find(Language::indonesian, "kudalaut"), nullptr);
}

}  // namespace
}  // namespace kenali::headless

namespace kenali::runner {
namespace {

// The arguments after the options are whether the user's own folder may be used, the data folder
// and the home folder. A relative data folder is passed over for home, and with neither there is
// no voice folder.
TEST(VoiceFolder, TheOptionThenTheUsersOwnFolderOnlyForAChildsOwnGame) {
  Options options;
  EXPECT_EQ(choose_voice_folder(options, true, "/data", "/home/a").folder, "/data/kenali/voice");
  EXPECT_EQ(choose_voice_folder(options, true, "relative", "/home/a").folder,
            "/home/a/.local/share/kenali/voice");
  EXPECT_EQ(choose_voice_folder(options, true, nullptr, nullptr).folder, "");
  EXPECT_EQ(choose_voice_folder(options, false, "/data", "/home/a").folder, "");
  options.voice_dir = std::filesystem::temp_directory_path().string();
  // A folder named by the option is taken even where the user's own would not be.
  EXPECT_EQ(choose_voice_folder(options, false, "/data", "/home/a").folder, options.voice_dir);
  options.voice_dir = "/no/such/folder";
  // A missing folder is reported with the option's name; it does not fall back to /data, which
  // would hide the mistake.
  const VoiceFolder missing = choose_voice_folder(options, true, "/data", "/home/a");
  EXPECT_EQ(missing.folder, "");
  EXPECT_NE(missing.error.find("--voice-dir"), std::string::npos);
}

TEST(VoiceFolder, ARecordingIsKeptWholeInAFolderMadeForItAndNoTemporaryIsLeft) {
  const auto root = std::filesystem::temp_directory_path() / "kenali-keep-recording-test";
  std::filesystem::remove_all(root);
  // None of the three levels of folder exists yet, so the first call has to make them.
  const auto file = root / "voice" / "id" / "halo.wav";
  const std::vector<std::uint8_t> first{1, 2, 3};
  const std::vector<std::uint8_t> second(100000, 7);
  EXPECT_EQ(keep_recording(file, first), "");
  EXPECT_EQ(keep_recording(file, second), "");
  // The second take is longer than the first, so the size shows that it replaced the file and was
  // written to its end.
  EXPECT_EQ(std::filesystem::file_size(file), second.size());
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
  // A temporary file left beside the recording would make this 2.
  EXPECT_EQ(entries, 1);
  // A file where the folder should be: the take cannot be kept, and that is said.
  std::ofstream(root / "voice" / "en").put('x');
  EXPECT_NE(keep_recording(root / "voice" / "en" / "halo.wav", first), "");
  std::filesystem::remove_all(root);
}

// The last argument of parse_options is the value from the environment. An empty folder name and a
// missing one are told apart by their messages.
TEST(VoiceFolder, OptionWinsOverTheEnvironmentAndEmptyIsRefused) {
  EXPECT_EQ(parse_options({"--voice-dir", "a"}, nullptr, nullptr, nullptr, "b").options.voice_dir, "a");
  EXPECT_EQ(parse_options({}, nullptr, nullptr, nullptr, "b").options.voice_dir, "b");
  EXPECT_EQ(parse_options({"--voice-dir", ""}, nullptr).error, "--voice-dir needs a folder");
  EXPECT_EQ(parse_options({"--voice-dir"}, nullptr).error, "--voice-dir needs a value");
}

}  // namespace
}  // namespace kenali::runner
