// Item pictures and a category menu's mode buttons go with their category, recordings with their
// category and language; the pictures every category menu and quiz shows, and the quiz's right
// and wrong, come next after the title's, since every category needs them.
#include "runner/site_packs.h"

#include <array>

#include "content/catalogue.h"

namespace kenali::runner {
namespace {

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}
bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What a category menu, a mode screen or the banner show beyond the category's own pictures.
bool menus_picture(std::string_view name) {
  constexpr std::array<std::string_view, 6> kShared{"mode_manual", "mode_otomatis", "mode_tebak",
                                                    "star", "repeat_button", "banner"};
  for (std::string_view shared : kShared) {
    if (name == shared) return true;
  }
  for (const content::Category& category : content::categories()) {
    if (starts_with(name, "bg_") && name.substr(3) == category.key) return true;
  }
  return false;
}

// A category menu's own mode button (mode_<mode>_<category>): the category it belongs to.
const content::Category* mode_button_category(std::string_view name) {
  if (!starts_with(name, "mode_")) return nullptr;
  for (const content::Category& category : content::categories()) {
    const std::string end = "_" + std::string(category.key);
    if (ends_with(name, end) && name.size() > 5 + end.size()) return &category;
  }
  return nullptr;
}

}  // namespace

Pack pack_of(std::string_view path) {
  const Pack title{std::string(kTitlePack), "", ""};
  if (starts_with(path, "pictures/items/") && ends_with(path, ".svg")) {
    const std::string_view key = path.substr(15, path.size() - 15 - 4);
    const content::ItemRef found = content::find_item(key);
    if (!found.item) return title;
    return {std::string(found.category->key), std::string(found.category->key), ""};
  }
  if (starts_with(path, "pictures/ui/") && ends_with(path, ".svg")) {
    const std::string_view name = path.substr(12, path.size() - 12 - 4);
    if (const content::Category* category = mode_button_category(name)) {
      return {std::string(category->key), std::string(category->key), ""};
    }
    return menus_picture(name) ? Pack{"menus", "", ""} : title;
  }
  if (starts_with(path, "sounds/") && ends_with(path, ".ogg")) {
    std::string_view asset = path.substr(7, path.size() - 7 - 4);
    Language language = Language::indonesian;
    if (starts_with(asset, "en/")) {
      language = Language::english;
      asset.remove_prefix(3);
    }
    const std::string code(language_code(language));
    if (asset == content::kRightSound || asset == content::kWrongSound)
      return {"feedback." + code, "", code};
    const std::string_view key = starts_with(asset, "tanya_") ? asset.substr(6) : asset;
    const content::ItemRef found = content::find_item(key);
    if (!found.item) return title;
    const std::string category(found.category->key);
    return {category + "." + code, category, code};
  }
  return title;
}

bool category_needs(const Pack& pack, std::string_view category, Language language) {
  if (pack.name == kTitlePack) return false;
  return (pack.category.empty() || pack.category == category) &&
         (pack.language.empty() || pack.language == language_code(language));
}

}  // namespace kenali::runner
