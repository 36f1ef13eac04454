// The page's query parameters: each maps onto its command-line option, and every bad one is
// refused with a message that names it.
#include "runner/page_query.h"

#include <gtest/gtest.h>

namespace kenali::runner {
namespace {

TEST(PageQuery, ParametersBecomeTheRunnersOptions) {
  // The query mixes both ways of writing a space, + and %20. %0A ends a script line, %2F is the
  // slash in "a/b", and %23 is a # that starts a comment line.
  const PageRun run = parse_page_query(
      "?frames=900&seed=42&trace=1&fail-sound=voice_hebat&fail-sound=a%2Fb&display=800x600"
      "&script=30+tap+start%0A45%20tap%20640%20400.5%0A%23+comment%0A60+back%0A");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.options.frames, 900);
  EXPECT_EQ(run.options.seed, 42u);
  EXPECT_EQ(run.options.trace, "-");
  EXPECT_EQ(run.options.fail_sounds, (std::set<std::string, std::less<>>{"voice_hebat", "a/b"}));
  EXPECT_EQ(run.options.display_width, 800);
  EXPECT_EQ(run.options.display_height, 600);
  EXPECT_TRUE(run.display_given);
  // Four lines are given, but the comment line yields no event, so the back in frame 60 is at
  // index 2.
  ASSERT_EQ(run.script.size(), 3u);
  EXPECT_EQ(run.script[0].object, "start");
  EXPECT_EQ(run.script[1].kind, ScriptEvent::Kind::tap_point);
  // 400.5 has an exact binary form, so it can be compared for equality.
  EXPECT_EQ(run.script[1].y, 400.5);
  EXPECT_EQ(run.script[2].kind, ScriptEvent::Kind::back);
}

TEST(PageQuery, TheParentalLockIsASwitch) {
  // 0 says off over a choice the page remembers; left out, the remembered choice decides.
  EXPECT_EQ(parse_page_query("?parental-lock=1").options.parental_lock, true);
  // The option can also be unset, and an unset optional is not equal to false. This line therefore
  // shows that 0 was stored, not merely that nothing was.
  EXPECT_EQ(parse_page_query("?parental-lock=0").options.parental_lock, false);
  EXPECT_EQ(parse_page_query("?parental-lock=1&parental-lock=0").options.parental_lock, false);
  EXPECT_FALSE(parse_page_query("?seed=3").options.parental_lock.has_value());
  // Messages put the parameter's name in single quotes, so searching with the quotes finds the
  // name itself and not a chance word.
  EXPECT_NE(parse_page_query("?parental-lock=on").error.find("'parental-lock'"), std::string::npos);
}

TEST(PageQuery, TheBackKeyIsForcedEitherWayOrLeftToTheDevice) {
  EXPECT_EQ(parse_page_query("?back-key=1").back_key, true);
  EXPECT_EQ(parse_page_query("?back-key=0").back_key, false);
  EXPECT_EQ(parse_page_query("?seed=3").back_key, std::nullopt);
  EXPECT_EQ(parse_page_query("?back-key=0&back-key=1").back_key, true);  // the last one counts
  EXPECT_NE(parse_page_query("?back-key=yes").error.find("'back-key'"), std::string::npos);
  // A name with no = and no value is refused just as a wrong value is; it does not count as
  // switched on.
  EXPECT_NE(parse_page_query("?back-key").error.find("'back-key'"), std::string::npos);
  // It is no option of the game's: the game runs as without it.
  const PageRun run = parse_page_query("?back-key=1&seed=3&trace=1");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.options.seed, 3u);
  EXPECT_EQ(run.options.trace, "-");
}

TEST(PageQuery, NoParametersIsAnOrdinaryGame) {
  // The leading question mark may be missing, and empty pieces around & are passed over. trace=0
  // is the same as giving no trace at all.
  for (const char* query : {"", "?", "?&", "trace=0"}) {
    const PageRun run = parse_page_query(query);
    EXPECT_EQ(run.error, "") << query;
    EXPECT_FALSE(run.options.frames.has_value());
    EXPECT_EQ(run.options.trace, "");
    EXPECT_TRUE(run.script.empty());
    EXPECT_FALSE(run.display_given);
  }
}

TEST(PageQuery, ABadParameterIsRefusedByName) {
  // Each row holds one bad query and the quoted name its message must contain. Among them are an
  // unknown parameter, a missing value, escapes that are not two hex digits (%zz, and %2 cut
  // short), a script event in frame 0, and displays too small or too large.
  const struct {
    const char* query;
    const char* named;
  } cases[] = {
      {"frames=abc", "'frames'"},      {"frames=-1", "'frames'"},
      {"seed=12&frames=", "'frames'"}, {"seed=x", "'seed'"},
      {"display=10x10", "'display'"},  {"fail-sound=", "'fail-sound'"},
      {"trace=yes", "'trace'"},        {"frames", "'frames'"},
      {"colour=red", "'colour'"},      {"script=1+jump", "'script'"},
      {"script=0+back", "'script'"},   {"frames=%zz", "'frames'"},
      {"frames=1%2", "'frames'"},
      {"display=16384x16384", "'display'"},
      {"display=7681x4320", "'display'"},
  };
  for (const auto& c : cases) {
    const PageRun run = parse_page_query(c.query);
    // A query accepted by mistake leaves the error empty, the search finds nothing, and the row
    // fails.
    EXPECT_NE(run.error.find(c.named), std::string::npos) << c.query << ": " << run.error;
  }
}

// Every value of a repeated parameter is checked, so that a mistake is never hidden behind a
// later good value; of good ones, the last counts (fail-sound adds each).
TEST(PageQuery, EveryValueOfARepeatedParameterIsChecked) {
  // The bad value stands before a good one in some rows and after it in others, so neither
  // checking only the last nor only the first would pass.
  const struct {
    const char* query;
    const char* named;
  } cases[] = {
      {"frames=10&script=x&script=3+back", "'script'"},
      {"script=3+back&script=x", "'script'"},
      {"language=xx&language=id", "'language'"},
      {"frames=x&frames=3", "'frames'"},
      {"display=16384x16384&display=800x600", "'display'"},
      {"trace=yes&trace=1", "'trace'"},
      {"fail-sound=&fail-sound=benar", "'fail-sound'"},
  };
  for (const auto& c : cases) {
    const PageRun run = parse_page_query(c.query);
    EXPECT_NE(run.error.find(c.named), std::string::npos) << c.query << ": " << run.error;
  }
  const PageRun run = parse_page_query(
      "script=1+back&script=3+tap+start_button%0A4+back&language=en&language=id&display=800x600"
      "&display=1024x768&trace=1&trace=0&parental-lock=0&parental-lock=1&fail-sound=benar"
      "&fail-sound=salah");
  ASSERT_EQ(run.error, "");
  // The second script replaces the first instead of adding to it: the back in frame 1 is gone, and
  // the two events left begin at frame 3.
  ASSERT_EQ(run.script.size(), 2u);
  EXPECT_EQ(run.script[0].frame, 3);
  EXPECT_EQ(run.options.language, Language::indonesian);
  EXPECT_EQ(run.options.display_width, 1024);
  EXPECT_EQ(run.options.trace, "");
  EXPECT_TRUE(run.options.parental_lock);
  // fail-sound is the exception to the last one counting: both names are kept.
  EXPECT_EQ(run.options.fail_sounds.size(), 2u);
}

}  // namespace
}  // namespace kenali::runner
