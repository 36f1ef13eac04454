// The command line, input scripts and the JSON trace: good input accepted, bad input named.
#include <gtest/gtest.h>

#include <sstream>

#include "runner/json_trace.h"
#include "runner/options.h"
#include "runner/script.h"
#include "core/user_message.h"

namespace kenali::runner {
namespace {

// store_base stands for the value of the environment setting, with nullptr for a setting that is
// not there.
ParsedOptions parse(std::vector<std::string_view> args, const char* store_base = nullptr) {
  return parse_options(args, store_base);
}

TEST(Options, TheRunnersOptionsAreRead) {
  // The seed is the largest 64-bit unsigned number, which a signed or floating-point reading would
  // refuse or change. A repeated --fail-sound or --screenshot is meant to add to a list, unlike
  // options that hold one value.
  const auto parsed = parse({"--headless", "--frames", "120", "--seed", "18446744073709551615",
                             "--fail-sound", "benar", "--fail-sound", "salah", "--display",
                             "1920x1080", "--screenshot", "30:/tmp/a.png", "--trace", "-",
                             "--script", "s.txt"});
  // An empty error is the sign of success; the options are worth checking only then.
  ASSERT_EQ(parsed.error, "");
  const Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.fail_sounds.size(), 2u);
  EXPECT_EQ(o.display_width, 1920);
  EXPECT_EQ(o.display_height, 1080);
  ASSERT_EQ(o.screenshots.size(), 1u);
  EXPECT_EQ(o.screenshots[0].frame, 30);
  EXPECT_EQ(o.screenshots[0].file, "/tmp/a.png");
  // No option and no setting was given, so the built-in address stands.
  EXPECT_EQ(o.store_base, "https://play.google.com");
}

// Numbers must be complete and in range: 12x is not cut down to 12, and a value too long for the
// type is refused, not wrapped. A store address must begin with https and carry no query, and a
// screenshot needs both a frame from 1 up and a file name.
TEST(Options, BadOptionsGetOneMessageNamingTheOption) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view named;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--frames"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      {{"--seed", "-1"}, "--seed"},
      {{"--display", "1280"}, "--display"},
      {{"--display", "0x800"}, "--display"},
      {{"--display", "100000x800"}, "--display"},
      {{"--display", "7681x800"}, "--display"},
      {{"--display", "7680x4321"}, "--display"},
      {{"--display", "16384x16384"}, "--display"},
      {{"--screenshot", "file.png"}, "--screenshot"},
      {{"--screenshot", "0:file.png"}, "--screenshot"},
      {{"--screenshot", "5:"}, "--screenshot"},
      {{"--store-base", "http://play.google.com"}, "--store-base"},
      {{"--store-base", "https://x.com/a?b"}, "--store-base"},
      {{"--store-base", ""}, "--store-base"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.args);
    // Only the option's name is looked for, which leaves the wording of the message free to
    // change.
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
  }
}

// Each invisible character becomes one question mark however many bytes it has, but invalid UTF-8
// gives one for each byte. The limit is 1000 bytes of message, without the prefix: 999 letters and
// a two-byte character make 1001, so that character goes whole and the dots follow the 999.
TEST(UserMessage, WhateverWasTypedStaysOneLineOfBoundedLength) {
  const struct {
    std::string message;
    std::string line;
  } cases[] = {
      {"--frames: not a number", "kenali: --frames: not a number"},
      {"--frames: '12\n\x1b[2J'", "kenali: --frames: '12??[2J'"},
      {std::string("a\0b\x7f\tc", 6), "kenali: a?b??c"},
      {"kata: \xc3\xa9", "kenali: kata: \xc3\xa9"},  // UTF-8 passes through
      {std::string(1000, 'x'), "kenali: " + std::string(1000, 'x')},
      {std::string(5000, 'x'), "kenali: " + std::string(1000, 'x') + "..."},
      // Invisible: right-to-left override, zero-width space, byte-order mark, soft hyphen, C1
      // controls, line and paragraph separators, isolates, a tag character.
      {"a\u202Eb\u200Bc\uFEFFd", "kenali: a?b?c?d"},
      {"x\u00ADy\u0085z\u009B", "kenali: x?y?z?"},
      {"\u2028\u2029\u2066\u2069\U000E0041", "kenali: ?????"},
      // Seen characters of any script stay, as do emoji.
      {"\u0645\u0631\u062D\u0628\u0627 \u4F60\u597D \U0001F600", "kenali: \u0645\u0631\u062D\u0628\u0627 \u4F60\u597D \U0001F600"},
      // What is not UTF-8: a stray byte, a cut-short character, an overlong slash, a surrogate.
      {"a\xff" "b", "kenali: a?b"},
      {"a\xe2\x80", "kenali: a??"},
      {"\xc0\xaf", "kenali: ??"},
      {"\xed\xa0\x80", "kenali: ???"},
      // Cut short between characters, never inside one.
      {std::string(999, 'x') + "\u00e9", "kenali: " + std::string(999, 'x') + "..."},
  };
  // The whole line is compared, so an extra mark or a lost byte fails too.
  for (const auto& c : cases) EXPECT_EQ(user_message_line(c.message), c.line);
}

TEST(Options, StoreBaseFromTheEnvironmentIsCheckedAndTheOptionWins) {
  EXPECT_EQ(parse({}, "https://store.example.org").options.store_base,
            "https://store.example.org");
  // The message names the setting and not the option, so that the reader knows which of the two to
  // correct.
  EXPECT_NE(parse({}, "https://evil.example.org/x?").error.find("KENALI_STORE_BASE"),
            std::string::npos);
  // Both values are acceptable here, so the result shows precedence alone.
  EXPECT_EQ(parse({"--store-base", "https://a.example"}, "https://b.example").options.store_base,
            "https://a.example");
  EXPECT_EQ(parse({}, "").options.store_base, "https://play.google.com") << "empty is unset";
  EXPECT_NE(parse({"--store-base", ""}, "ftp://x.org").error.find("--store-base"),
            std::string::npos)
      << "an empty option neither means the default nor hides a bad setting";
}

// Unset, the lock is left to the choice the corner remembers (off in headless runs).
TEST(Options, TheParentalLockIsSetByTheOptionOrTheSettingAndOtherwiseLeftUnset) {
  const struct {
    std::vector<std::string_view> args;
    const char* setting;
    // Three states: locked, unlocked, and nothing said. An empty setting counts as nothing said,
    // whereas 0 is a definite no.
    std::optional<bool> locked;
  } cases[] = {
      {{}, nullptr, std::nullopt},
      {{}, "", std::nullopt},
      {{}, "0", false},
      {{}, "1", true},
      {{}, "true", true},
      {{}, "yes", true},
      {{}, "on", true},
      {{}, "YES", true},
      {{}, "True", true},
      {{}, "false", false},
      {{}, "no", false},
      {{}, "off", false},
      {{}, "OFF", false},
      {{"--parental-lock"}, nullptr, true},
      {{"--parental-lock"}, "0", true},
      {{"--parental-lock"}, "maybe", true},  // the option wins over a setting it makes moot
  };
  for (const auto& c : cases) {
    // Called directly, because the parse helper does not pass on a lock setting.
    const auto parsed = parse_options(c.args, nullptr, c.setting);
    // A null setting is replaced by a word before printing, since streaming a null character
    // pointer is undefined behaviour.
    EXPECT_EQ(parsed.error, "") << (c.setting ? c.setting : "unset");
    EXPECT_EQ(parsed.options.parental_lock, c.locked) << (c.setting ? c.setting : "unset");
  }
  // Letter case is forgiven but nothing else: blanks around a word are not trimmed, and
  // abbreviations and near words are refused.
  for (const char* refused : {"maybe", "2", "y", " on", "on ", "enabled"}) {
    const std::string error = parse_options({}, nullptr, refused).error;
    // The message must list the accepted words for both choices, so that it can be acted on
    // without the manual.
    EXPECT_NE(error.find("KENALI_PARENTAL_LOCK takes 1, true, yes or on"), std::string::npos)
        << refused << ": " << error;
    EXPECT_NE(error.find("0, false, no or off"), std::string::npos) << error;
  }
}

TEST(Options, HelpAndVersionAnswerWhateverElseIsWrong) {
  for (std::string_view asked : {"--help", "-h", "--version"}) {
    // Everything around the request is bad on purpose: a frame count that is no number, an unknown
    // option, a --language without its value, and three unusable settings.
    const auto parsed = parse_options({"--frames", "lots", asked, "--nope", "--language"},
                                      "http://x", "maybe", "fr");
    EXPECT_EQ(parsed.error, "") << asked;
    EXPECT_TRUE(parsed.options.help || parsed.options.version) << asked;
    // The bad address from the setting is not taken over even though no error is reported; the
    // default remains.
    EXPECT_EQ(parsed.options.store_base, "https://play.google.com");
  }
  // A value that only looks like --help is a value.
  EXPECT_FALSE(parse({"--script", "--help"}).options.help);
}

TEST(Options, EveryValueOfARepeatedOptionIsCheckedAndTheLastCounts) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view named;  // empty: accepted
  } cases[] = {
      {{"--language", "xx", "--language", "id"}, "'xx'"},
      {{"--store-base", "http://bad", "--store-base", "https://ok.example"}, "'http://bad'"},
      {{"--frames", "x", "--frames", "3"}, "'x'"},
      {{"--seed", "-1", "--seed", "3"}, "'-1'"},
      {{"--display", "1x1", "--display", "800x600"}, "'1x1'"},
      {{"--screenshot", "0:a.png", "--screenshot", "1:a.png"}, "'0:a.png'"},
      {{"--language", "en", "--language", "xx"}, "'xx'"},
  };
  for (const auto& c : cases) {
    // The quoted value shows which occurrence was refused. With 1x1 followed by 800x600 the
    // message must name '1x1', so a good later value does not excuse an earlier bad one.
    EXPECT_NE(parse(c.args).error.find(c.named), std::string::npos) << c.named;
  }
  // Each pair holds two acceptable values that differ, so keeping the first instead of the last
  // would be noticed.
  const auto last = parse({"--language", "en", "--language", "id", "--store-base",
                           "https://a.example", "--store-base", "https://b.example", "--display",
                           "800x600", "--display", "1024x768"});
  ASSERT_EQ(last.error, "");
  EXPECT_EQ(last.options.language, Language::indonesian);
  EXPECT_EQ(last.options.store_base, "https://b.example");
  EXPECT_EQ(last.options.display_width, 1024);
  EXPECT_EQ(last.options.display_height, 768);
  // A bad value leaves the display as it was: never half of one and half of another.
  const auto half = parse({"--display", "1024x768", "--display", "900x99999"});
  // 900 alone would be a usable width, but 99999 is no usable height. Both sides have to pass
  // before either is stored.
  EXPECT_EQ(half.options.display_width, 1024);
  EXPECT_EQ(half.options.display_height, 768);
}

// Feeds the text through a stream, as parse_script reads from one.
ParsedScript script(const std::string& text) {
  std::istringstream in(text);
  return parse_script(in);
}

TEST(Script, EventsAreReadInFrameOrder) {
  const auto parsed = script(
      "# a walk\n"
      "\n"
      "5 back\r\n"
      "2 tap start_button\n"
      "  3   tap  640.5 -20 \n"
      "2 tap category_button:musik\n");
  ASSERT_EQ(parsed.error, "");
  // Six lines give four events: the comment and the blank line count for nothing. The carriage
  // return and the extra blanks do no harm either.
  ASSERT_EQ(parsed.events.size(), 4u);
  // Sorting by frame keeps the written order within a frame: both events of frame 2 come first,
  // start_button before the category button, although a frame 5 line stands above them.
  EXPECT_EQ(parsed.events[0].object, "start_button");
  EXPECT_EQ(parsed.events[1].object, "category_button:musik");
  EXPECT_EQ(parsed.events[2].kind, ScriptEvent::Kind::tap_point);
  EXPECT_EQ(parsed.events[2].x, 640.5);
  // A point may lie outside the picture; negative coordinates are accepted.
  EXPECT_EQ(parsed.events[2].y, -20);
  EXPECT_EQ(parsed.events[3].kind, ScriptEvent::Kind::back);
  EXPECT_EQ(parsed.events[3].frame, 5);
}

TEST(Script, LongerTouchesArePressMoveAndRelease) {
  const auto parsed = script(
      "7 press promo_button:1\n"
      "8 move 10.5 20\n"
      "8 move promo_button:2\n"
      "9 release\n"
      "9 press 3 4\n");
  ASSERT_EQ(parsed.error, "");
  using Kind = ScriptEvent::Kind;
  // One word after the action names an object and two numbers give a point, so press and move each
  // have two kinds. The two events of frame 8, and those of frame 9, stay in the order written.
  const std::vector<Kind> kinds{Kind::press_object, Kind::move_point, Kind::move_object,
                                Kind::release, Kind::press_point};
  // Stops the test on a wrong count, before the loop and the checks below index into the events.
  ASSERT_EQ(parsed.events.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(parsed.events[i].kind, kinds[i]);
  EXPECT_EQ(parsed.events[0].object, "promo_button:1");
  EXPECT_EQ(parsed.events[1].x, 10.5);
  EXPECT_EQ(parsed.events[4].y, 4);
}

TEST(Script, BadLinesAreRefusedWithTheirLineNumber) {
  const struct {
    std::string text;
    std::string_view line;
  } cases[] = {
      {"1 back\nfoo\n", "line 2:"},
      {"0 back\n", "line 1:"},
      {"-4 back\n", "line 1:"},
      {"99999999999999999999999 back\n", "line 1:"},
      {"1 jump\n", "line 1:"},
      {"1 back now\n", "line 1:"},
      {"1 tap\n", "line 1:"},
      {"1 press\n", "line 1:"},
      {"1 move 3 4 5\n", "line 1:"},
      {"1 release 3 4\n", "line 1:"},
      {"1 press Start\n", "line 1:"},
      {"1 tap 1e400 3\n", "line 1:"},
      {"1 tap nan 3\n", "line 1:"},
      {"1 tap Start\"Button\n", "line 1:"},
      {"\n\n1 tap " + std::string(5000, 'a') + "\n", "line 3:"},
      {std::string("1 back\n\x01\x02\xff\xfe\x00garbage", 19), "line 2:"},
  };
  for (const auto& c : cases) {
    const auto parsed = script(c.text);
    EXPECT_EQ(parsed.error.substr(0, c.line.size()), c.line) << parsed.error;
    EXPECT_TRUE(parsed.events.empty());
  }
}

TEST(Script, AScriptOfMoreThanAMillionEventsIsRefused) {
  std::string text;
  // Room for all the lines at once, 1,000,001 of 7 bytes each, so the text does not have to grow
  // by repeated copying.
  text.reserve(8'000'016);
  for (int i = 0; i <= 1'000'000; ++i) text += "1 back\n";
  const auto parsed = script(text);
  EXPECT_EQ(parsed.error, "line 1000001: more than 1,000,000 events");
  EXPECT_TRUE(parsed.events.empty());
}

TEST(Trace, EventsAreOneJsonObjectALine) {
  std::ostringstream out;
  JsonTrace trace(out);
  // Frames 12, 3, 4 and 5 are recorded in that order and must come out so: the trace writes events
  // as they arrive and does not sort them.
  trace.record({12, "tap", {{"object", nullptr}, {"x", 640.0}, {"y", 0.5}}});
  trace.record({3, "sound", {{"asset", std::string("benar")}, {"started", false}}});
  // Quotes, backslashes and newlines inside a text have to be escaped, or the event would break
  // out of its string or its line.
  trace.record({4, "screen", {{"screen", std::string("a\"b\\c\n")}, {"seed", std::uint64_t{7}}}});
  // Numbers are written in their short form, 0.45 and not a long binary expansion, and negative
  // zero loses its sign.
  trace.record({5, "draw", {{"xscale", 0.45}, {"alpha", 1.05}, {"yscale", -0.0}}});
  // Compared byte for byte, since the order of the fields, the absence of blanks and the newline
  // after each object are all part of the format.
  EXPECT_EQ(out.str(),
            "{\"frame\":12,\"event\":\"tap\",\"object\":null,\"x\":640,\"y\":0.5}\n"
            "{\"frame\":3,\"event\":\"sound\",\"asset\":\"benar\",\"started\":false}\n"
            "{\"frame\":4,\"event\":\"screen\",\"screen\":\"a\\\"b\\\\c\\n\",\"seed\":7}\n"
            "{\"frame\":5,\"event\":\"draw\",\"xscale\":0.45,\"alpha\":1.05,\"yscale\":0}\n");
}

}  // namespace
}  // namespace kenali::runner
