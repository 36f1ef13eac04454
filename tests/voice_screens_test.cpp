// The family's voice screens on the headless services, with a made-up microphone: a take is
// kept and heard at once in every mode for its own length; too long, silent and refused takes
// show their signs and keep nothing; the built-in button removes a recording; leaving in the
// middle of a take throws it away.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "app/screen_table.h"
#include "content/voice_lines.h"
#include "core/world.h"
#include "decor/promo_button.h"
#include "platform/headless/family_recorder.h"
#include "platform/headless/quiet_services.h"
#include "platform/headless/seeded_random.h"
#include "platform/headless/timed_sound.h"
#include "runner/voice_folder.h"
#include "screens/game_screens.h"

namespace kenali {
namespace {

// Only the string fields of an event are copied, in their order, so texts[0] and texts[1] are its
// first two strings even if whole numbers stand between them.
struct Event {
  Frame frame;
  std::string event;
  std::vector<std::string> texts;
};

// Services takes this log as its trace sink, so the tests read what happened from the same events
// the game reports.
class EventLog final : public TraceSink {
 public:
  void record(const TraceEvent& e) override {
    Event kept{e.frame, std::string(e.event), {}};
    for (const TraceField& field : e.fields) {
      if (const auto* text = std::get_if<std::string>(&field.value)) kept.texts.push_back(*text);
    }
    events.push_back(std::move(kept));
  }
  // Joins the first two strings of each voice event, as in "kudalaut kept". Both are indexed
  // without a check, so a voice event must carry at least two strings.
  std::vector<std::string> voice() const {
    std::vector<std::string> out;
    for (const Event& e : events) {
      if (e.event == "voice") out.push_back(e.texts[0] + " " + e.texts[1]);
    }
    return out;
  }
  // Frames from the last start of asset to its end.
  int last_length(std::string_view asset) const {
    // Minus one means no start seen yet. A later start overwrites began, and length changes only
    // at an end: a start at frame 100 and an end at 134 give 34. An asset that never ended gives
    // -1, and one started again but still sounding gives the length of its earlier playing.
    Frame began = -1;
    int length = -1;
    for (const Event& e : events) {
      if (e.event == "sound" && e.texts[0] == asset) began = e.frame;
      if (e.event == "sound_end" && e.texts[0] == asset && began >= 0) length = static_cast<int>(e.frame - began);
    }
    return length;
  }
  std::vector<Event> events;
};

// Hears what the test says, a block at each take() (one frame's worth, at 48 kHz).
class MadeUpMicrophone final : public headless::Microphone {
 public:
  enum class Answer { yes, no, later };
  // The sound is held by reference, so the vector must outlive the microphone. The fixture passes
  // its own member heard.
  explicit MadeUpMicrophone(std::vector<float>& sound, Answer answer = Answer::yes)
      : sound_(sound), answer_(answer) {}
  bool open() override {
    // Rewinding here lets a second take hear the word from its beginning instead of going on where
    // the last one stopped.
    at_ = 0;
    open_ = true;
    return true;
  }
  // The state follows from the answer alone, whether or not the microphone is open; with later it
  // stays at asking for as long as the test runs.
  State state() override {
    if (answer_ == Answer::later) return State::asking;
    return answer_ == Answer::yes ? State::listening : State::refused;
  }
  int rate() const override { return 48000; }
  void take(std::vector<float>& out) override {
    // 1600 samples at 48000 a second are a thirtieth of a second, the length of one frame. Past
    // the end of the sound come zeros, so the microphone never runs dry.
    const std::size_t block = 1600;
    for (std::size_t i = 0; i < block; ++i, ++at_) out.push_back(at_ < sound_.size() ? sound_[at_] : 0.0f);
  }
  void close() override { open_ = false; }
  bool is_open() const { return open_; }

 private:
  std::vector<float>& sound_;
  Answer answer_;
  std::size_t at_ = 0;
  bool open_ = false;
};

// Quiet, then a buzz of that many seconds, then quiet.
std::vector<float> word(double seconds) {
  // 0.4 s of zeros come first, 19200 samples. With word(1.0) the buzz therefore sounds from 0.4 s
  // to 1.4 s, which the frame counts in the tests rely on.
  std::vector<float> out(static_cast<std::size_t>(0.4 * 48000), 0.0f);
  for (int i = 0; i < seconds * 48000; ++i) {
    out.push_back(static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * 200 * i / 48000.0)));
  }
  out.resize(out.size() + 5 * 48000, 0.0f);
  return out;
}

// Members are destroyed in reverse order, so the world, declared last, goes before the recorder,
// the services and the log it was given pointers or references to.
class VoiceScreens : public ::testing::Test {
 protected:
  VoiceScreens()
      : folder(std::filesystem::temp_directory_path() /
               ("kenali-voice-screens-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
        family(folder, content::line_budget_seconds),
        sound([](std::string_view) { return std::optional<int>(20); }),
        random(3),
        banner(800),
        screens(std::string(decor::kDefaultStoreBase)) {
    // An interrupted run may have left recordings under the same test name; they would pass for
    // the family's lines.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sound.use_family_voice(&family);
  }
  ~VoiceScreens() override { std::filesystem::remove_all(folder); }

  // Builds microphone, recorder, services and world afresh; a test may call it again for another
  // case. The raw pointer is taken before the move because the recorder then owns the microphone,
  // and mic is valid only as long as that recorder.
  void start(MadeUpMicrophone::Answer answer = MadeUpMicrophone::Answer::yes) {
    auto microphone = std::make_unique<MadeUpMicrophone>(heard, answer);
    mic = microphone.get();
    recorder = std::make_unique<headless::FamilyRecorder>(family, std::move(microphone),
                                                          runner::keep_recording);
    Services services{sound, addresses, banner, random, &log};
    services.voice_recorder = recorder.get();
    world = std::make_unique<World>(screens, services);
    world->start("rm_suara_laut");
  }
  void run(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step();
  }
  // A press at the object's own position, a release and one step, so every tap also costs a frame.
  // The ASSERT leaves only this helper when the object is missing; the test itself goes on.
  void tap(std::string_view name) {
    const Instance* object = world->find(name);
    ASSERT_NE(object, nullptr) << name << " is not on " << world->screen();
    world->press(object->x, object->y);
    world->release();
    world->step();
  }
  // The built-in button stands out only for a line the family has recorded.
  bool looks_recorded(std::string_view asset) {
    return world->find("voice_builtin:" + std::string(asset))->alpha == 1;
  }

  std::filesystem::path folder;
  headless::FamilyVoice family;
  headless::TimedSound sound;
  headless::SeededRandom random;
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner;
  screens::GameScreens screens;
  EventLog log;
  std::vector<float> heard = word(1.0);
  // Owned by the recorder; stays null in a test that doesn't call start().
  MadeUpMicrophone* mic = nullptr;
  std::unique_ptr<headless::FamilyRecorder> recorder;
  std::unique_ptr<World> world;
};

// Follows one recording from the voice screen through playing it there to the explore and
// presentation screens, where the same length must be heard.
TEST_F(VoiceScreens, AKeptTakeIsHeardAtOnceForItsOwnLengthInEveryMode) {
  start();
  tap("voice_item:kudalaut");
  EXPECT_FALSE(looks_recorded("kudalaut"));
  tap("voice_record:kudalaut");
  EXPECT_EQ(world->find("voice_record:kudalaut")->picture.name, "ui/voice_stop");
  run(60);  // two seconds: the word and the quiet after it
  tap("voice_record:kudalaut");
  run(1);
  // The whole list is compared, so an extra event, such as a second verdict, fails too.
  EXPECT_EQ(log.voice(), (std::vector<std::string>{"kudalaut recording", "kudalaut kept"}));
  EXPECT_FALSE(mic->is_open());
  EXPECT_EQ(world->find("voice_record:kudalaut")->picture.name, "ui/voice_record");
  EXPECT_EQ(world->find("voice_sign:kudalaut")->picture.name, "ui/voice_kept");
  EXPECT_EQ(world->find("voice_sign:kudalaut")->alpha, 1);
  EXPECT_TRUE(looks_recorded("kudalaut"));
  const headless::Recording* kept = family.find(Language::indonesian, "kudalaut");
  ASSERT_NE(kept, nullptr);
  // The file holds the one-second buzz plus the fixed lead and tail; the rest of the two seconds
  // of take has been trimmed away.
  EXPECT_NEAR(kept->seconds(), 1.0 + headless::kLeadSeconds + headless::kTailSeconds, 0.02);
  const int frames = headless::frames_of(*kept);
  // At 30 frames a second 34 frames are about 1.13 s. The built-in length here is 20, so the two
  // cannot be mistaken for each other.
  EXPECT_EQ(frames, 34);

  tap("voice_play:kudalaut");
  run(40);
  EXPECT_EQ(log.last_length("kudalaut"), frames);
  // The sign goes after three seconds, and the line's own picture comes back.
  run(60);
  // By now 102 frames have passed since the stop: 1, the tap on play, 40 and 60. Three seconds are
  // 90.
  EXPECT_EQ(world->find("voice_sign:kudalaut")->alpha, 0);
  EXPECT_EQ(world->find("voice_line:kudalaut")->alpha, 1);

  // In explore and in the presentation, the name is the family's.
  world->go_to("rm_hewan_laut_manual");
  run(1);
  tap("explore_item:kudalaut");
  run(40);
  EXPECT_EQ(log.last_length("kudalaut"), frames);
  world->go_to("rm_hewan_laut_otomatis");
  // Thirty seconds of presentation, enough for both names checked below to be started and to end.
  run(30 * 30);
  EXPECT_EQ(log.last_length("kudalaut"), frames);
  // A line not recorded keeps the built-in length.
  EXPECT_EQ(log.last_length("kurakura"), 20);
}

TEST_F(VoiceScreens, TakesThatCannotBeKeptShowTheirSignAndKeepNothing) {
  struct Case {
    const char* what;
    std::vector<float> sound;
    MadeUpMicrophone::Answer answer;
    const char* result;
  };
  // The buzz of 2.5 s is longer than a name may be, and ten zero samples are followed by the
  // microphone's endless zeros. The result word is used twice: as the second string of the voice
  // event and as the end of the sign's picture name.
  const std::vector<Case> cases{
      {"a voice past the budget", word(2.5), MadeUpMicrophone::Answer::yes, "too_long"},
      {"nothing said", std::vector<float>(10, 0.0f), MadeUpMicrophone::Answer::yes, "silent"},
      {"the microphone refused", word(1.0), MadeUpMicrophone::Answer::no, "no_microphone"},
  };
  for (const Case& c : cases) {
    heard = c.sound;
    // Without this, back() could return the verdict of the case before.
    log.events.clear();
    start(c.answer);
    tap("voice_item:kudalaut");
    tap("voice_record:kudalaut");
    run(8 * 30);  // it stops by itself: at the budget, or after six seconds of nothing
    const auto voice = log.voice();
    ASSERT_FALSE(voice.empty()) << c.what;
    EXPECT_EQ(voice.back(), std::string("kudalaut ") + c.result) << c.what;
    EXPECT_EQ(world->find("voice_sign:kudalaut")->picture.name, std::string("ui/voice_") + c.result)
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(family.file_of(Language::indonesian, "kudalaut"))) << c.what;
    EXPECT_FALSE(mic->is_open()) << c.what;
  }
}

// Three takes in a row on one world: one kept and then removed, one broken off by Back, one kept
// on another screen.
TEST_F(VoiceScreens, TheBuiltInButtonRemovesTheRecordingAndLeavingThrowsATakeAway) {
  start();
  tap("voice_item:kudalaut");
  tap("voice_record:kudalaut");
  run(60);
  tap("voice_record:kudalaut");
  run(1);
  ASSERT_TRUE(std::filesystem::exists(family.file_of(Language::indonesian, "kudalaut")));
  tap("voice_builtin:kudalaut");
  EXPECT_FALSE(std::filesystem::exists(family.file_of(Language::indonesian, "kudalaut")));
  EXPECT_FALSE(looks_recorded("kudalaut"));
  tap("voice_play:kudalaut");
  run(30);
  // The last playing is the one after the removal, so 20 shows that the built-in line is back at
  // once, with no restart.
  EXPECT_EQ(log.last_length("kudalaut"), 20);

  // The question's take, interrupted by Back: nothing is kept and the microphone is closed.
  tap("voice_record:tanya_kudalaut");
  // Twenty frames are 0.67 s, in the middle of the buzz, so there is a voice to throw away.
  run(20);
  world->press_back();
  run(2);
  EXPECT_EQ(world->screen(), app::kVoiceScreen);
  EXPECT_FALSE(mic->is_open());
  EXPECT_FALSE(std::filesystem::exists(family.file_of(Language::indonesian, "tanya_kudalaut")));
  // And the next take starts afresh.
  world->go_to("rm_suara_umum");
  run(1);
  tap("voice_record:halo");
  run(60);
  tap("voice_record:halo");
  run(1);
  EXPECT_EQ(log.voice().back(), "halo kept");
}

TEST_F(VoiceScreens, WhileTheBrowserAsksForLeaveTheMeterWaitsAndAStopKeepsNothing) {
  start(MadeUpMicrophone::Answer::later);
  tap("voice_record:singalaut");
  run(30);
  // No sound has been let in, so the meter is shown but has no width.
  EXPECT_EQ(world->find("voice_meter:singalaut")->xscale, 0);
  EXPECT_EQ(world->find("voice_meter:singalaut")->alpha, 1);
  tap("voice_record:singalaut");
  run(1);
  EXPECT_EQ(log.voice().back(), "singalaut silent");
  EXPECT_FALSE(mic->is_open());
}

// start() is not used, so services.voice_recorder keeps its default. The single event shows that
// the take never reached the recording stage.
TEST_F(VoiceScreens, WithoutARecorderATakeEndsAtOnceWithTheNoMicrophoneSign) {
  Services services{sound, addresses, banner, random, &log};
  world = std::make_unique<World>(screens, services);
  world->start("rm_suara_umum");
  tap("voice_record:benar");
  EXPECT_EQ(log.voice(), (std::vector<std::string>{"benar no_microphone"}));
  EXPECT_EQ(world->find("voice_sign:benar")->picture.name, "ui/voice_no_microphone");
  // The sign takes the place of the line's own picture while it shows.
  EXPECT_EQ(world->find("voice_line:benar")->alpha, 0);
}

}  // namespace
}  // namespace kenali
