// Where the game looks for its assets, in a build tree and in installed layouts.
#include "runner/asset_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace kenali::runner {
namespace {

namespace fs = std::filesystem;

// A throw-away tree of fake programs and assets folders.
class AssetFolderTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
  // afterwards the pattern holds the new folder's name. Taking the canonical path keeps the
  // expected paths equal to resolved ones even where the temporary folder is reached through a
  // link.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kenali-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path program(const std::string& relative) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    return path;
  }
  // Both subfolders are made because a folder without them is not accepted: the bare "empty"
  // folder in the explicit choice test counts as nothing found.
  fs::path assets(const std::string& relative) {
    const fs::path path = root_ / relative;
    fs::create_directories(path / "pictures");
    fs::create_directories(path / "sounds");
    return path;
  }

  fs::path root_;
};

// Both program folders are siblings of usr/share, so the same step up and across reaches the one
// installed copy.
TEST_F(AssetFolderTest, FindsTheInstalledCopyFromEitherProgramFolder) {
  const fs::path installed = assets("usr/share/kenali/assets");
  for (const char* place : {"usr/games/kenali", "usr/bin/kenali"}) {
    const AssetFolder found = find_asset_folder({"", "", program(place)});
    ASSERT_TRUE(found.found) << place << ": looked in " << found.looked_in;
    EXPECT_EQ(*found.found, installed) << place;
  }
}

TEST_F(AssetFolderTest, AFolderBesideTheProgramComesBeforeTheInstalledCopy) {
  assets("usr/share/kenali/assets");
  const fs::path beside = assets("usr/games/assets");
  EXPECT_EQ(find_asset_folder({"", "", program("usr/games/kenali")}).found, beside);
}

// A usable folder lies beside the program in every row, so an empty result proves that a failed
// explicit choice does not fall back to it.
TEST_F(AssetFolderTest, AnExplicitChoiceIsTheOnlyPlaceTried) {
  const fs::path kenali = program("opt/kenali/kenali");
  const fs::path beside = assets("opt/kenali/assets");
  const fs::path chosen = assets("chosen");
  const fs::path empty = root_ / "empty";
  fs::create_directories(empty);
  struct Case {
    // An empty string stands for a choice that was not given.
    std::string option, environment;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {chosen.string(), "", chosen},
      {"", chosen.string(), chosen},
      {chosen.string(), empty.string(), chosen},  // the option wins over the environment
      {empty.string(), "", std::nullopt},         // no falling back to the assets beside
      {"", empty.string(), std::nullopt},
      {"", "", beside},
  };
  for (const Case& c : cases) {
    const AssetFolder found = find_asset_folder({c.option, c.environment, kenali});
    EXPECT_EQ(found.found, c.expected) << "option '" << c.option << "', environment '"
                                       << c.environment << "', looked in " << found.looked_in;
  }
}

// Nothing is placed beside the link or under usr/local/share, so the expected folder can only be
// reached by following the link to opt/kenali/games and searching from there.
TEST_F(AssetFolderTest, ALinkToTheProgramFindsTheProgramsOwnAssets) {
  const fs::path real = program("opt/kenali/games/kenali");
  const fs::path installed = assets("opt/kenali/share/kenali/assets");
  fs::create_directories(root_ / "usr/local/bin");
  fs::create_symlink(real, root_ / "usr/local/bin/kenali");
  EXPECT_EQ(find_asset_folder({"", "", root_ / "usr/local/bin/kenali"}).found, installed);
}

// Started by a bare name found on PATH: the folder the shell happens to be in is no clue.
TEST_F(AssetFolderTest, ABareProgramNameLooksBesideTheRunningProgramNotTheWorkingFolder) {
  // This is a complete assets folder, so a search relative to the working folder would succeed and
  // be noticed.
  const fs::path decoy = assets("work/assets");
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "work");
  const AssetFolder found = find_asset_folder({"", "", "kenali"});
  // The working folder belongs to the whole process and lies inside the tree that TearDown
  // removes, so it is put back before any check runs.
  fs::current_path(before);
  // On Linux this link names the running test program, whose folder must be the first place
  // searched.
  const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(found.looked_in.rfind((self / "assets").string(), 0), 0u) << found.looked_in;
  EXPECT_NE(found.found, fs::path("assets"));
  EXPECT_NE(found.found, decoy);
  EXPECT_EQ(found.looked_in.find(decoy.string()), std::string::npos) << found.looked_in;
}

}  // namespace
}  // namespace kenali::runner
