// The settings file: where it lives, what it holds, and that it is only ever replaced whole.
#include "runner/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kenali::runner {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("kenali-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "kenali" / "settings";
  }
  void TearDown() override { fs::remove_all(folder_); }

  void put(const std::string& text) {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string contents() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
  fs::path file_;
};

TEST(SettingsPath, FollowsXdgConfigHomeThenTheHomeFolder) {
  EXPECT_EQ(settings_path("/cfg", "/home/ani"), fs::path("/cfg/kenali/settings"));
  EXPECT_EQ(settings_path(nullptr, "/home/ani"), fs::path("/home/ani/.config/kenali/settings"));
  EXPECT_EQ(settings_path("", "/home/ani"), fs::path("/home/ani/.config/kenali/settings"));
  // A relative XDG_CONFIG_HOME is to be ignored.
  EXPECT_EQ(settings_path("cfg", "/home/ani"), fs::path("/home/ani/.config/kenali/settings"));
  EXPECT_EQ(settings_path(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(settings_path(nullptr, ""), std::nullopt);
}

TEST_F(SettingsFileTest, AWrittenLanguageIsReadBack) {
  for (Language language : {Language::english, Language::indonesian, Language::english}) {
    ASSERT_EQ(write_language(file_, language), "");
    const RememberedLanguage read = read_language(file_);
    EXPECT_EQ(read.language, language);
    EXPECT_EQ(read.warning, "");
  }
  EXPECT_NE(contents().find("language=en\n"), std::string::npos) << contents();
}

TEST_F(SettingsFileTest, AMissingFileMeansIndonesianWithOneWarning) {
  const RememberedLanguage read = read_language(file_);
  EXPECT_EQ(read.language, Language::indonesian);
  EXPECT_NE(read.warning.find(file_.string()), std::string::npos) << read.warning;
  EXPECT_FALSE(fs::exists(file_)) << "reading never writes";
}

TEST_F(SettingsFileTest, ADamagedOrUnreadableFileMeansIndonesianWithOneWarning) {
  const std::string cases[] = {
      "language=fr\n",
      "language=EN\n",
      "language\n",
      "# only a comment\n",
      "",
      std::string("language=en\0\n", 13),
      "\x89PNG\r\n\x1a\n",
      "language=en\n" + std::string(5000, '#'),
  };
  for (const std::string& text : cases) {
    put(text);
    const RememberedLanguage read = read_language(file_);
    EXPECT_EQ(read.language, Language::indonesian) << text;
    EXPECT_NE(read.warning.find(file_.string()), std::string::npos) << read.warning;
    EXPECT_EQ(read.warning.find('\n'), std::string::npos) << "one line";
  }
  fs::remove(file_);
  fs::create_directories(file_);  // a folder in its place cannot be read as a file
  const RememberedLanguage read = read_language(file_);
  EXPECT_EQ(read.language, Language::indonesian);
  EXPECT_NE(read.warning.find("cannot read"), std::string::npos) << read.warning;
}

TEST_F(SettingsFileTest, CommentsBlankLinesAndLaterSettingsAreLeftAlone) {
  put("# kept by a later version\n\nvolume=7\nlanguage=en\n");
  EXPECT_EQ(read_language(file_).language, Language::english);
  EXPECT_EQ(read_language(file_).warning, "");
}

TEST_F(SettingsFileTest, TheRewriteReplacesADamagedFileWholeAndLeavesNothingBeside) {
  put(std::string(3000, 'x'));
  // What a crash during an earlier write leaves behind.
  std::ofstream(new_settings_path(file_), std::ios::binary) << "langu";
  ASSERT_EQ(write_language(file_, Language::english), "");
  EXPECT_EQ(read_language(file_).language, Language::english);
  EXPECT_EQ(contents().find('x'), std::string::npos) << "the old text is gone entirely";
  EXPECT_FALSE(fs::exists(new_settings_path(file_)));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file_.parent_path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(SettingsFileTest, AFailedRewriteLeavesTheOldFileAsItWas) {
  ASSERT_EQ(write_language(file_, Language::english), "");
  const std::string before = contents();
  // The new file cannot be made: a folder stands where it would go.
  fs::create_directories(new_settings_path(file_));
  const std::string problem = write_language(file_, Language::indonesian);
  EXPECT_NE(problem, "");
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(read_language(file_).language, Language::english);
}

TEST_F(SettingsFileTest, TheFolderIsMadeWhenThereIsNone) {
  const fs::path deep = folder_ / "a" / "b" / "kenali" / "settings";
  SettingsFile settings(deep);
  settings.remember(Language::english);
  EXPECT_EQ(read_language(deep).language, Language::english);
}

}  // namespace
}  // namespace kenali::runner
