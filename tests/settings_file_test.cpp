// The settings file: where it lives, what it holds, that a change keeps what is not its own,
// that it is only ever replaced whole, by any number of games at once, and that nothing but a
// regular file is read or replaced.
#include "runner/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
        ("kenali-settings-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "kenali" / "settings";
  }
  void TearDown() override { fs::remove_all(folder_); }

  void put(const std::string& text, const fs::path& where) {
    fs::create_directories(where.parent_path());
    std::ofstream(where, std::ios::binary) << text;
  }
  void put(const std::string& text) { put(text, file_); }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string contents() const { return contents(file_); }
  static std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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

TEST_F(SettingsFileTest, AWrittenLanguageIsReadBackAndNothingIsLeftBeside) {
  for (Language language : {Language::english, Language::indonesian, Language::english}) {
    ASSERT_EQ(write_language(file_, language), "");
    const RememberedLanguage read = read_language(file_);
    EXPECT_EQ(read.language, language);
    EXPECT_EQ(read.warning, "");
  }
  EXPECT_NE(contents().find("language=en\n"), std::string::npos) << contents();
  EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings"});
}

TEST_F(SettingsFileTest, AFirstStartHasNoFileAndNothingToSay) {
  for (const std::string& text : {std::string("<none>"), std::string(""),
                                  std::string("# only a comment\n\nvolume=3\n")}) {
    if (text != "<none>") put(text);
    const RememberedLanguage read = read_language(file_);
    EXPECT_EQ(read.language, Language::indonesian) << text;
    EXPECT_EQ(read.warning, "") << text;
  }
  fs::remove(file_);
  read_language(file_);
  EXPECT_FALSE(fs::exists(file_)) << "reading never writes";
}

TEST_F(SettingsFileTest, ADamagedOrUnreadableFileMeansIndonesianWithOneWarning) {
  const std::string cases[] = {
      "language=fr\n",
      "language=EN\n",
      "language\n",
      std::string("language=en\0\n", 13),
      "\x89PNG\r\n\x1a\n",
      "language=en\n" + std::string(5000, '#'),
  };
  for (const std::string& text : cases) {
    put(text);
    const RememberedLanguage read = read_language(file_);
    EXPECT_EQ(read.language, Language::indonesian) << text;
    EXPECT_NE(read.warning.find(file_.string()), std::string::npos) << read.warning;
    EXPECT_NE(read.warning.find("damaged"), std::string::npos) << read.warning;
    EXPECT_EQ(read.warning.find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(SettingsFileTest, CommentsBlankLinesAndLaterSettingsAreLeftAlone) {
  put("# kept by a later version\n\nvolume=7\nlanguage=en\n");
  EXPECT_EQ(read_language(file_).language, Language::english);
  EXPECT_EQ(read_language(file_).warning, "");
  const ReadSettings read = read_settings(file_);
  EXPECT_EQ(find_setting(read, "volume"), "7");
  EXPECT_EQ(find_setting(read, "brightness"), std::nullopt);
}

// Every line the game does not own stays, in order; only the owned line changes.
TEST_F(SettingsFileTest, AChangeRewritesOnlyItsOwnLine) {
  struct Case {
    std::string before;
    std::string after;  // once the language is set to id
  };
  const Case cases[] = {
      {"# my note\nvolume=3\n\nlanguage=en\nlater=x=y\n",
       "# my note\nvolume=3\n\nlanguage=id\nlater=x=y\n"},
      // A later duplicate would win at the next read: it goes.
      {"language=en\nvolume=3\nlanguage=fr\n", "language=id\nvolume=3\n"},
      // No line of its own yet: added at the end, after a last line without its newline.
      {"# my note\nvolume=3", "# my note\nvolume=3\nlanguage=id\n"},
      // A line that is not key=value is what made the file damaged: it goes, the rest stays.
      {"junk\nvolume=3\nlanguage=en\n", "volume=3\nlanguage=id\n"},
      // Damaged beyond its lines: started afresh.
      {std::string("volume=3\0\n", 10),
       "# Kenali's settings, rewritten by the game at each change.\nlanguage=id\n"},
      {"volume=3\n" + std::string(5000, '#'),
       "# Kenali's settings, rewritten by the game at each change.\nlanguage=id\n"},
  };
  for (const Case& c : cases) {
    put(c.before);
    ASSERT_EQ(write_language(file_, Language::indonesian), "") << c.before;
    EXPECT_EQ(contents(), c.after) << c.before;
  }
  // Another setting's change keeps the language, and the permissions a parent gave the file.
  ::chmod(file_.c_str(), 0600);
  ASSERT_EQ(write_setting(file_, "parental-lock", "on"), "");
  EXPECT_EQ(contents(), "# Kenali's settings, rewritten by the game at each change.\n"
                        "language=id\nparental-lock=on\n");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // What cannot be one key=value line is refused, and the file stays as it was.
  const std::string before = contents();
  for (auto [key, value] : {std::pair{"", "1"}, {"a=b", "1"}, {"a\nb", "1"}, {"#a", "1"},
                            {"a", "1\nlanguage=en"}}) {
    EXPECT_NE(write_setting(file_, key, value), "") << key << "=" << value;
  }
  EXPECT_EQ(contents(), before);
}

// A link planted at the name an earlier version wrote through leads nowhere now: the new file
// is made under a fresh name, exclusively.
TEST_F(SettingsFileTest, ALinkBesideTheFileIsNeverFollowed) {
  put("language=en\n");
  const fs::path victim = folder_ / "victim";
  put("a family's own file\n", victim);
  fs::create_symlink(victim, file_.parent_path() / "settings.new");
  ASSERT_EQ(write_language(file_, Language::indonesian), "");
  EXPECT_EQ(contents(victim), "a family's own file\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
  EXPECT_EQ(read_language(file_).language, Language::indonesian);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_.parent_path() / "settings.new")));
  EXPECT_EQ(names_in(file_.parent_path()), (std::vector<std::string>{"settings", "settings.new"}));
}

// A settings file that is a link (a family's dotfiles kept in one place) is written through:
// the link stays and its target changes, replaced atomically in its own folder.
TEST_F(SettingsFileTest, ALinkedSettingsFileIsWrittenThrough) {
  const fs::path real = folder_ / "dotfiles" / "kenali-settings";
  put("volume=3\nlanguage=en\n", real);
  fs::create_directories(file_.parent_path());
  fs::create_symlink("dotfiles/kenali-settings", folder_ / "second-link");
  fs::create_symlink("../second-link", file_);  // a chain of two, relative
  ASSERT_EQ(write_language(file_, Language::indonesian), "");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
  EXPECT_EQ(fs::read_symlink(file_), "../second-link");
  EXPECT_EQ(contents(real), "volume=3\nlanguage=id\n");
  EXPECT_EQ(names_in(real.parent_path()), std::vector<std::string>{"kenali-settings"});
  EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings"});
  EXPECT_EQ(read_language(file_).language, Language::indonesian);

  // A link to a file not made yet makes it; a loop, or a target whose folder is missing, is
  // refused and changes nothing.
  fs::remove(real);
  ASSERT_EQ(write_language(file_, Language::english), "");
  EXPECT_EQ(read_language(real).language, Language::english);
  for (const fs::path& target : {fs::path("settings"), folder_ / "nowhere" / "settings"}) {
    fs::remove(file_);
    fs::create_symlink(target, file_);
    EXPECT_NE(write_language(file_, Language::indonesian), "") << target;
    EXPECT_EQ(fs::read_symlink(file_), target);
    EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings"});
  }
}

// A FIFO, a folder or a link to a FIFO in the file's place: read without waiting, refused with
// one message, and left as it is by a change.
TEST_F(SettingsFileTest, OnlyARegularFileIsReadOrReplaced) {
  fs::create_directories(file_.parent_path());
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Place {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& fifo);
  };
  const Place places[] = {
      {"fifo", [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0644); }},
      {"folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
      {"link to a fifo", [](const fs::path& f, const fs::path& to) { fs::create_symlink(to, f); }},
  };
  for (const Place& place : places) {
    fs::remove_all(file_);
    place.make(file_, fifo);
    ::alarm(10);  // opening a FIFO for reading would wait for a writer for ever
    const RememberedLanguage read = read_language(file_);
    const std::string problem = write_language(file_, Language::english);
    ::alarm(0);
    EXPECT_EQ(read.language, Language::indonesian) << place.name;
    EXPECT_NE(read.warning.find("not a regular file"), std::string::npos) << read.warning;
    EXPECT_NE(read.warning.find("speaking Indonesian"), std::string::npos) << read.warning;
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << place.name << problem;
    EXPECT_FALSE(fs::is_regular_file(file_)) << place.name;
    EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings"}) << place.name;
  }
}

// Several games switching at once: every read sees a whole file, and no game's change is lost
// to another's (each writer finds its own last value at every read).
TEST_F(SettingsFileTest, GamesWritingAtOnceNeverDamageTheFileNorLoseAChange) {
  constexpr int kWriters = 4;
  constexpr int kWrites = 250;
  put("# a family's note\nvolume=3\nlanguage=id\n");
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int faults = 0;
      const std::string own_key = "writer-" + std::to_string(writer);
      for (int i = 0; i < kWrites && faults < 5; ++i) {
        const std::string problem =
            i % 2 ? write_language(file_, (i + writer) % 4 < 2 ? Language::english
                                                               : Language::indonesian)
                  : write_setting(file_, own_key, std::to_string(i));
        const ReadSettings read = read_settings(file_);
        const std::string why =
            !problem.empty()                               ? "write: " + problem
            : !read.problem.empty()                        ? "read: " + read.problem
            : !find_setting(read, "language")              ? "read: no language"
            : find_setting(read, "volume") != "3"          ? "read: the volume line is gone"
            : find_setting(read, own_key) != std::to_string(i - i % 2) ? "read: a lost change"
                                                                       : "";
        if (!why.empty()) {
          std::fprintf(stderr, "writer %d, write %d: %s\n", writer, i, why.c_str());
          ++faults;
        }
      }
      std::fflush(stderr);
      ::_exit(faults);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(contents().substr(0, 27), "# a family's note\nvolume=3\n");
  EXPECT_EQ(names_in(file_.parent_path()), std::vector<std::string>{"settings"});
}

TEST_F(SettingsFileTest, ASwitchIsRememberedInAFolderMadeForItOrSaidOnceWhenItCannotBe) {
  std::vector<std::string> said;
  const fs::path deep = folder_ / "a" / "b" / "kenali" / "settings";
  SettingsFile settings(deep, [&](const std::string& line) { said.push_back(line); });
  settings.remember(Language::english);
  EXPECT_EQ(read_language(deep).language, Language::english);
  EXPECT_TRUE(said.empty());

  fs::remove(deep);
  ASSERT_EQ(::mkfifo(deep.c_str(), 0644), 0);
  settings.remember(Language::indonesian);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("not remembered"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find(deep.string()), std::string::npos) << said[0];
}

// The parents' lock has a line of its own beside the language, and each change keeps the other.
TEST_F(SettingsFileTest, TheParentsLockIsKeptBesideTheLanguage) {
  EXPECT_FALSE(read_parental_lock(file_).on) << "no file: off";
  EXPECT_EQ(read_parental_lock(file_).warning, "");
  std::vector<std::string> said;
  SettingsFile settings(file_, [&](const std::string& line) { said.push_back(line); });
  settings.remember(Language::english);
  settings.remember_lock(true);
  EXPECT_TRUE(read_parental_lock(file_).on);
  EXPECT_EQ(read_language(file_).language, Language::english);
  settings.remember(Language::indonesian);
  EXPECT_TRUE(read_parental_lock(file_).on) << "a language switch keeps the lock";
  settings.remember_lock(false);
  EXPECT_FALSE(read_parental_lock(file_).on);
  EXPECT_EQ(read_language(file_).language, Language::indonesian);
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(contents(), "# Kenali's settings, rewritten by the game at each change.\n"
                        "language=id\nparental-lock=0\n");

  for (const char* damaged : {"parental-lock=yes\n", "parental-lock=\n"}) {
    put(damaged);
    const RememberedLock lock = read_parental_lock(file_);
    EXPECT_FALSE(lock.on) << damaged;
    EXPECT_NE(lock.warning.find("damaged"), std::string::npos) << damaged;
  }
  // A file that cannot be read is said by the language's reading, once; the lock is off.
  put(std::string("parental-lock=1\0", 16));
  EXPECT_FALSE(read_parental_lock(file_).on);
  EXPECT_EQ(read_parental_lock(file_).warning, "");
  EXPECT_NE(read_language(file_).warning, "");
}

}  // namespace
}  // namespace kenali::runner
