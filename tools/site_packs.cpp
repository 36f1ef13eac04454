// Writes the browser's packs: site_packs ASSETS_FOLDER OUT_FOLDER makes OUT/<pack>.pack of the
// pictures and sounds, and OUT/packs.tsv with a line for each pack: its name, category and
// language. A pack begins with its index, a line for each file ("PATH SIZE", the path below
// the assets folder), then an empty line; then the files' bytes, one after another in the
// index's order. The packs come in
// the order a visitor is most likely to want them: the title's, what every category needs, then
// the categories in the main menu's order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "runner/site_packs.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: site_packs ASSETS_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const fs::path assets = argv[1];
  const fs::path out = argv[2];
  std::vector<std::string> paths;
  for (const char* folder : {"pictures", "sounds"}) {
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
      if (entry.is_regular_file()) paths.push_back(entry.path().lexically_relative(assets).generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::map<std::string, std::vector<std::string>> members;
  std::map<std::string, kenali::runner::Pack> packs;
  for (const std::string& path : paths) {
    const kenali::runner::Pack pack = kenali::runner::pack_of(path);
    members[pack.name].push_back(path);
    packs.emplace(pack.name, pack);
  }
  std::vector<std::string> order{std::string(kenali::runner::kTitlePack), "menus", "feedback.id",
                                 "feedback.en"};
  for (const kenali::content::Category& category : kenali::content::categories()) {
    const std::string key(category.key);
    order.insert(order.end(), {key, key + ".id", key + ".en"});
  }
  for (const auto& [name, pack] : packs) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }

  fs::create_directories(out);
  std::ofstream listing(out / "packs.tsv");
  for (const std::string& name : order) {
    if (!members.contains(name)) continue;
    const kenali::runner::Pack& pack = packs.at(name);
    std::string index;
    std::string bodies;
    for (const std::string& path : members.at(name)) {
      std::ifstream in(assets / path, std::ios::binary);
      const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      index += path + ' ' + std::to_string(body.size()) + '\n';
      bodies += body;
    }
    std::ofstream file(out / (name + ".pack"), std::ios::binary);
    file << index << '\n' << bodies;
    listing << name << '\t' << pack.category << '\t' << pack.language << '\n';
    if (!file.good()) {
      std::fprintf(stderr, "site_packs: cannot write %s.pack\n", name.c_str());
      return 1;
    }
  }
  return listing.good() ? 0 : 1;
}
