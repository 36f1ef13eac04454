// Contact sheets of every picture: one per category (items in catalogue order, 4 by 3, at the
// size a child sees them) and one of the interface pictures.
// Usage: picture_sheets ASSETS_DIR OUT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/catalogue.h"
#include "picture_sheet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture_sheets ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path pictures = std::filesystem::path(argv[1]) / "pictures";
  const std::filesystem::path out = argv[2];
  // Makes missing parent folders as well and accepts a folder that exists; the sheets below need
  // it in place.
  std::filesystem::create_directories(out);
  int failed = 0;
  for (const kenali::content::Category& category : kenali::content::categories()) {
    std::vector<std::string> files;
    // Files are listed in the catalogue's order and left unsorted, so a cell's place matches the
    // item's.
    for (const auto& item : category.items) {
      files.push_back((pictures / "items" / (std::string(item.key) + ".svg")).string());
    }
    const auto sheet = out / ("items_" + std::string(category.key) + ".png");
    failed += kenali::tools::write_picture_sheet(sheet.string(), files, 200, 200, 4);
    std::printf("%s\n", sheet.c_str());
  }
  std::vector<std::string> square, wide;
  // Looks only at the folder itself, not below it, and in no set order, which is why both lists
  // are sorted before drawing.
  for (const auto& entry : std::filesystem::directory_iterator(pictures / "ui")) {
    if (entry.path().extension() != ".svg") continue;
    const std::string name = entry.path().stem().string();
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    const bool is_wide = name.rfind("bg_", 0) == 0 || name == "title_frame" || name == "banner";
    (is_wide ? wide : square).push_back(entry.path().string());
  }
  std::sort(square.begin(), square.end());
  std::sort(wide.begin(), wide.end());
  failed += kenali::tools::write_picture_sheet((out / "interface.png").string(), square, 160, 160, 6);
  // Wide pictures get their own sheet because all cells of a sheet share one size. The gap is 640
  // / 16 = 40, so this one is 3 * 680 + 40 = 2080 pixels wide.
  failed += kenali::tools::write_picture_sheet((out / "interface_wide.png").string(), wide, 640, 400, 3);
  std::printf("%s\n%s\n", (out / "interface.png").c_str(), (out / "interface_wide.png").c_str());
  return failed == 0 ? 0 : 1;
}
