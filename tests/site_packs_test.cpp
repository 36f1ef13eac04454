// The browser's packs: every screen finds what it shows and says in the packs its category
// waits for (or in the title's, which is in before the game starts), in either language; and
// every file of the assets folder travels in exactly the pack the build puts it in.
#include "runner/site_packs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/catalogue.h"
#include "game_fixture.h"

namespace kenali::testing {
namespace {

namespace fs = std::filesystem;
using runner::Pack;
using runner::pack_of;

class DrawnPictures final : public Renderer {
 public:
  void draw(const Picture& picture, double, double, double, double, double) override {
    names.insert(picture.name);
  }
  std::set<std::string> names;
};

// Every picture drawn and sound started on the way, as paths below the assets folder.
struct Walk {
  explicit Walk(Language language) : language(language) {
    game.world.set_language(language);
    game.trace.clear();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      game.run();
      game.world.draw(drawn);
    }
  }
  std::set<std::string> files() const {
    std::set<std::string> paths;
    for (const std::string& picture : drawn.names) paths.insert("pictures/" + picture + ".svg");
    for (const std::string& sound : game.trace.texts("sound")) {
      const std::string folder(voice_subfolder(language));
      paths.insert("sounds/" + (folder.empty() ? "" : folder + "/") + sound + ".ogg");
    }
    return paths;
  }
  Language language;
  Game game;
  DrawnPictures drawn;
};

constexpr Language kLanguages[] = {Language::indonesian, Language::english};

TEST(SitePacks, TheTitleAndTheMainMenuNeedOnlyTheTitlesPack) {
  for (Language language : kLanguages) {
    Walk walk(language);
    walk.run(40);
    walk.game.tap("language_button");  // says hello in the other language
    walk.game.tap("language_button");
    walk.run(30);
    walk.game.tap("start_button");
    walk.run(30);
    ASSERT_EQ(walk.game.world.screen(), "rm_main");
    for (const std::string& file : walk.files()) {
      std::string other = file;
      if (file.starts_with("sounds/en/")) other = "sounds/" + file.substr(10);
      EXPECT_EQ(pack_of(file).name, runner::kTitlePack) << file;
      EXPECT_EQ(pack_of(other).name, runner::kTitlePack) << other;
    }
  }
}

TEST(SitePacks, EachCategorysScreensFindTheirFilesInThePacksItWaitsFor) {
  for (Language language : kLanguages) {
    for (const content::Category& category : content::categories()) {
      Walk walk(language);
      const std::string key(category.key);
      walk.game.open(key, "manual");
      for (const content::Item& item : category.items) walk.game.tap("explore_item:" + std::string(item.key));
      walk.run(30);
      walk.game.back();
      walk.game.tap("mode_button:otomatis");
      walk.run(12 * 90);
      walk.game.back();
      walk.game.tap("mode_button:tebak");
      walk.run(60);
      const int asked = walk.game.world.score();
      const content::Item& right = content::item(category, asked);
      const content::Item& wrong = content::item(category, asked % 12 + 1);
      walk.game.tap("answer_button:" + std::string(wrong.key));
      walk.run(60);
      walk.game.tap("answer_button:" + std::string(right.key));
      walk.run(60);
      const std::set<std::string> files = walk.files();
      for (const std::string& file : files) {
        const Pack pack = pack_of(file);
        EXPECT_TRUE(pack.name == runner::kTitlePack || runner::category_needs(pack, key, language))
            << key << " in " << language_code(language) << " needs " << file << " from "
            << pack.name;
      }
      const std::string item_picture = "pictures/items/" + std::string(category.items[0].key) + ".svg";
      EXPECT_TRUE(files.contains(item_picture)) << "the walk did not reach " << key << "'s explore screen";
      EXPECT_TRUE(files.contains(std::string("sounds/") +
                                 (language == Language::english ? "en/" : "") + "benar.ogg"))
          << "the walk did not answer " << key << "'s quiz right";
    }
  }
}

TEST(SitePacks, EveryAssetTravelsInItsOwnPack) {
  const fs::path assets = fs::path(KENALI_SOURCE_DIR) / "assets";
  std::set<std::string> names;
  int items = 0;
  for (const char* folder : {"pictures", "sounds"}) {
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string path = entry.path().lexically_relative(assets).generic_string();
      const Pack pack = pack_of(path);
      names.insert(pack.name);
      if (path.starts_with("pictures/items/")) {
        ++items;
        EXPECT_FALSE(pack.category.empty()) << path << " is in no category's pack";
        EXPECT_TRUE(pack.language.empty()) << path;
      }
      // A category menu's mode buttons are drawn from its own items: they wait with it, and
      // make the title's pack (which the game needs before it starts) no larger.
      if (path.starts_with("pictures/ui/mode_")) {
        EXPECT_TRUE(path.ends_with("_" + pack.category + ".svg") && pack.name == pack.category)
            << path << " travels in " << pack.name;
      }
      if (path.starts_with("sounds/") && pack.name != runner::kTitlePack) {
        EXPECT_EQ(pack.language, path.starts_with("sounds/en/") ? "en" : "id") << path;
      }
    }
  }
  EXPECT_EQ(items, 72);
  // The title's, the menus', right and wrong in each language, and three for each category.
  EXPECT_EQ(names.size(), 1 + 1 + 2 + 6 * 3u);
  EXPECT_FALSE(runner::category_needs(pack_of("sounds/halo.ogg"), "musik", Language::indonesian));
  EXPECT_FALSE(runner::category_needs(pack_of("sounds/en/biola.ogg"), "musik", Language::indonesian));
  EXPECT_FALSE(runner::category_needs(pack_of("pictures/items/biola.svg"), "laut", Language::english));
}

}  // namespace
}  // namespace kenali::testing
