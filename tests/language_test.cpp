// The second language: choosing it, the title screen's language button, and the same game
// spoken in English with the English recordings' lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "app/layout.h"
#include "content/catalogue.h"
#include "game_fixture.h"
#include "platform/headless/timed_sound.h"
#include "runner/options.h"
#include "runner/script.h"
#include "runner/session.h"

namespace kenali::testing {
namespace {

// An unset and an empty environment value both leave the language unchosen rather than picking a
// default. The last row shows that an unusable environment value raises no error when the option
// has already decided.
TEST(LanguageOption, TheOptionOrTheEnvironmentChoosesAndTheOptionWins) {
  const struct {
    std::vector<std::string_view> args;
    const char* environment;
    std::optional<Language> chosen;
  } cases[] = {
      {{}, nullptr, std::nullopt},
      {{}, "", std::nullopt},
      {{"--language", "en"}, nullptr, Language::english},
      {{"--language", "id"}, nullptr, Language::indonesian},
      {{}, "en", Language::english},
      {{"--language", "id"}, "en", Language::indonesian},
      {{"--language", "en"}, "klingon", Language::english},
  };
  for (const auto& c : cases) {
    const auto parsed = runner::parse_options(c.args, nullptr, nullptr, c.environment);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.language, c.chosen);
  }
}

// The match is exact, so capitals and a trailing space are refused, as is the option with no value
// after it. In the last row a good environment value does not rescue a bad option, and the message
// names the option.
TEST(LanguageOption, AnythingButIdOrEnIsRefusedNamingWhereItCameFrom) {
  const struct {
    std::vector<std::string_view> args;
    const char* environment;
    std::string_view named;
  } cases[] = {
      {{"--language", "fr"}, nullptr, "--language"}, {{"--language", "EN"}, nullptr, "--language"},
      {{"--language", ""}, nullptr, "--language"},   {{"--language", "en "}, nullptr, "--language"},
      {{"--language"}, nullptr, "--language"},       {{}, "english", "KENALI_LANGUAGE"},
      {{"--language", "de"}, "en", "--language"},
  };
  for (const auto& c : cases) {
    const auto parsed = runner::parse_options(c.args, nullptr, nullptr, c.environment);
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
  }
}

class RecordedMemory final : public LanguageMemory {
 public:
  void remember(Language language) override { remembered.push_back(language); }
  std::vector<Language> remembered;
};

// The title screen with fixed sound lengths, English lines lasting longer than Indonesian ones.
struct TitleScreen {
  // The two lengths differ so that counting frames from a sound's start to its end tells which
  // language was played: 11 for English, 7 for Indonesian.
  static std::optional<int> length(Language language, std::string_view) {
    return language == Language::english ? 11 : 7;
  }
  TitleScreen()
      : sound(headless::VoicedLengths(length)),
        random(3),
        banner(800),
        screens(std::string(decor::kDefaultStoreBase)),
        world(screens, {sound, addresses, banner, random, &trace, &memory}) {
    world.start(app::kFirstScreen);
  }
  // Unlike Game::tap, this sends no release after the press. A missing object ends only this
  // helper, since a fatal assertion returns from the function it stands in.
  void tap(std::string_view name) {
    const Instance* object = world.find(name);
    ASSERT_NE(object, nullptr) << name;
    world.press(object->x, object->y);
    world.step();
  }

  // Members are built in the order they are declared, and the world takes references to the ones
  // above it, so it has to stay last. It is then also destroyed first.
  headless::TimedSound sound;
  headless::SeededRandom random;
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner;
  TraceRecorder trace;
  RecordedMemory memory;
  screens::GameScreens screens;
  World world;
};

TEST(LanguageButton, ATapSwitchesGreetsInTheNewLanguageAndIsRemembered) {
  TitleScreen title;
  // The pointer is kept across both taps, which works because a switch stays on this screen and
  // changes the picture of the same instance.
  Instance* button = title.world.find("language_button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->picture.name, "ui/language_id");
  title.world.step();
  const std::int64_t time = title.world.time();
  const int score = title.world.score();
  // Clearing here drops whatever the start traced, so the greeting and language events found below
  // come from the taps.
  title.trace.clear();

  title.tap("language_button");
  EXPECT_EQ(title.world.language(), Language::english);
  EXPECT_EQ(button->picture.name, "ui/language_en");
  ASSERT_EQ(title.trace.texts("language"), std::vector<std::string>{"en"});
  EXPECT_EQ(title.trace.texts("sound"), std::vector<std::string>{"halo"});
  EXPECT_EQ(title.memory.remembered, std::vector<Language>{Language::english});
  // The greeting is the English recording.
  for (int i = 0; i < 11; ++i) title.world.step();
  // The tap's own step starts the greeting and the 11 steps above reach its end. The Indonesian
  // length would have given a difference of 7.
  ASSERT_EQ(title.trace.of("sound_end", "halo").size(), 1u);
  EXPECT_EQ(title.trace.of("sound_end", "halo")[0].frame - title.trace.of("sound", "halo")[0].frame,
            11);

  title.tap("language_button");
  EXPECT_EQ(title.world.language(), Language::indonesian);
  EXPECT_EQ(button->picture.name, "ui/language_id");
  // The trace has not been cleared since the first tap, so both switches appear in order.
  EXPECT_EQ(title.trace.texts("language"), (std::vector<std::string>{"en", "id"}));
  EXPECT_EQ(title.memory.remembered,
            (std::vector<Language>{Language::english, Language::indonesian}));

  EXPECT_EQ(title.world.time(), time);
  EXPECT_EQ(title.world.score(), score);
  EXPECT_EQ(title.trace.of("global").size(), 0u) << "a switch touches neither time nor score";
  EXPECT_EQ(title.world.screen(), app::kFirstScreen);
}

TEST(LanguageButton, StandsClearOfTheOtherButtonsAndTheBannerBand) {
  TitleScreen title;
  const Instance* button = title.world.find("language_button");
  ASSERT_NE(button, nullptr);
  // Half the width is used on both axes, so the button is treated as a square.
  const double half = button->picture.width / 2;
  // y grows downwards, so the button's lower edge must stay above the band kept for the banner at
  // the bottom of the canvas.
  EXPECT_LE(button->y + half, kCanvasHeight - app::kBannerBand);
  EXPECT_GE(button->x - half, 0);
  EXPECT_LE(button->x + half, kCanvasWidth);
  EXPECT_GE(button->y - half, 0);
  for (const auto& other : title.world.instances()) {
    if (other.get() == button || !other->tappable()) continue;
    const double ow = other->picture.width / 2;
    const double oh = other->picture.height / 2;
    // Two boxes are apart when one edge test holds on either axis, and touching counts as apart. A
    // button at x 100 with half width 40 ends at 140, so a neighbour at x 200 with half width 60,
    // starting at 140, passes.
    const bool apart = button->x + half <= other->x - ow || other->x + ow <= button->x - half ||
                       button->y + half <= other->y - oh || other->y + oh <= button->y - half;
    EXPECT_TRUE(apart) << "overlaps " << other->name();
  }
}

// The language is switched only on the title screen, and the sound is measured three screens
// later, so the choice has to outlive the screen changes.
TEST(LanguageButton, TheNextScreensSpeakTheNewLanguage) {
  TitleScreen title;
  title.tap("language_button");
  title.tap("start_button");
  title.tap("category_button:laut");
  title.tap("mode_button:manual");
  title.tap("explore_item:kudalaut");
  for (int i = 0; i < 11; ++i) title.world.step();
  const auto start = title.trace.of("sound", "kudalaut");
  const auto end = title.trace.of("sound_end", "kudalaut");
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].frame - start[0].frame, 11);
}

TEST(LanguageButton, ARunStartsInItsOwnLanguageAndShowsIt) {
  headless::TimedSound sound{headless::VoicedLengths(TitleScreen::length)};
  headless::SeededRandom random(3);
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(800);
  TraceRecorder trace;
  screens::GameScreens screens{std::string(decor::kDefaultStoreBase)};
  World world(screens, {sound, addresses, banner, random, &trace});
  // The language is set before the start so that the first screen is built with it. The button
  // then shows the right picture at once, and no switch is traced.
  world.set_language(Language::english);
  world.start(app::kFirstScreen);
  ASSERT_NE(world.find("language_button"), nullptr);
  EXPECT_EQ(world.find("language_button")->picture.name, "ui/language_en");
  EXPECT_TRUE(trace.of("language").empty()) << "only a player's switch is traced";
}

// A whole session on the committed recordings, the same script in both languages.
struct Spoken {
  std::vector<Recorded> events;
  std::vector<std::pair<std::string, Frame>> checked;  // sounds that ran to their end, and how long
};

// Both languages get the same script and the same seeds, so the random choices match and the
// recordings' lengths are the only intended difference. Each sound that runs to its end is also
// measured against its recording here.
Spoken speak(Language language) {
  const std::string sounds = std::string(KENALI_SOURCE_DIR) + "/assets/sounds";
  headless::TimedSound sound(headless::voiced_recordings_in(sounds));
  headless::SeededRandom random(11);
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(800);
  TraceRecorder trace;
  // Taps far enough apart that every answer, question and name has ended in both languages.
  std::istringstream script(
      "2 tap start_button\n"
      "4 tap category_button:musik\n"
      "6 tap mode_button:manual\n"
      "10 tap explore_item:biola\n"
      "80 tap explore_item:guitar_akustik\n"
      "150 tap explore_item:guitar_elektrik\n"
      "220 back\n"
      "230 tap mode_button:tebak\n"
      "400 tap answer_button:drum\n"
      "600 tap answer_button:harpa\n"
      "800 tap answer_button:piano\n"
      "1000 back\n"
      "1010 tap mode_button:otomatis\n"
      "1700 back\n"
      "1710 back\n");
  runner::Options options;
  // The run goes on for 40 frames after the last scripted event at 1710, so every tap and back is
  // played before the session finishes.
  options.frames = 1750;
  options.store_base = decor::kDefaultStoreBase;
  options.language = language;
  runner::Session session(options, {sound, addresses, banner, random, &trace},
                          runner::parse_script(script).events, 11);
  while (!session.finished()) session.run_frame();

  const auto lengths = headless::voiced_recordings_in(sounds);
  Spoken spoken;
  // Holds the latest start frame of each sound still playing, by name. Starting a sound again
  // replaces its entry, so the length is counted from the newest start.
  std::map<std::string, Frame> started;
  for (const Recorded& r : trace.events) {
    if (r.event == "screen" || r.event == "sound" || r.event == "sound_end") {
      spoken.events.push_back(r);
    }
    if (r.event == "sound") started[r.text] = r.frame;
    // Sounds cut off by a stop never reach their full length, so their starts are forgotten and
    // they are not measured.
    if (r.event == "stop_all") started.clear();
    if (r.event == "sound_end") {
      const auto begun = started.find(r.text);
      if (begun == started.end()) continue;
      const Frame lasted = r.frame - begun->second;
      // This check is non-fatal because a fatal one cannot be used in a function that returns a
      // value.
      EXPECT_EQ(lasted, *lengths(language, r.text)) << r.text << " in " << language_code(language);
      spoken.checked.emplace_back(r.text, lasted);
      // The entry is removed so that another end without a new start is skipped by the lookup
      // above.
      started.erase(begun);
    }
  }
  return spoken;
}

TEST(SpokenInEnglish, TheSameScriptGivesTheSameSoundsAndScreensAtTheEnglishLengths) {
  const Spoken indonesian = speak(Language::indonesian);
  const Spoken english = speak(Language::english);

  // Ends are left out because they fall at different frames in each language and may change places
  // with neighbouring starts. Frames are dropped too, leaving only the order of sounds and screens
  // to compare.
  auto without_ends = [](const std::vector<Recorded>& events) {
    std::vector<std::pair<std::string, std::string>> kept;
    for (const Recorded& r : events) {
      if (r.event != "sound_end") kept.emplace_back(r.event, r.text);
    }
    return kept;
  };
  EXPECT_EQ(without_ends(english.events), without_ends(indonesian.events));
  // Screens keep their frames: the script causes the changes, so longer or shorter recordings must
  // not move them.
  auto screens = [](const std::vector<Recorded>& events) {
    std::vector<std::pair<Frame, std::string>> kept;
    for (const Recorded& r : events) {
      if (r.event == "screen") kept.emplace_back(r.frame, r.text);
    }
    return kept;
  };
  EXPECT_EQ(screens(english.events), screens(indonesian.events));

  // Without enough finished sounds, the count of differences below could not pass ten and would
  // say little about the language.
  ASSERT_GE(english.checked.size(), 15u);
  int differing = 0;
  // Entries are paired by position up to the end of the shorter list. Two recordings may happen to
  // last equally long, so more than ten differences are asked for, not a difference in every pair.
  for (std::size_t i = 0; i < english.checked.size() && i < indonesian.checked.size(); ++i) {
    if (english.checked[i].second != indonesian.checked[i].second) ++differing;
  }
  // The check in speak() takes its expected lengths from the same lookup as the sound service, so
  // it would still pass if that lookup ignored the language. Comparing the two runs catches that.
  EXPECT_GT(differing, 10) << "the English run heard the Indonesian recordings";
}

}  // namespace
}  // namespace kenali::testing
