// Finding the assets folder: an explicit choice, then beside the program, then the installed copy.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kenali::runner {

struct AssetSearch {
  std::string option;       // --assets
  std::string environment;  // KENALI_ASSETS
  std::filesystem::path program;  // the running binary
};

struct AssetFolder {
  std::optional<std::filesystem::path> found;
  std::string looked_in;  // for the message when nothing was found
};

AssetFolder find_asset_folder(const AssetSearch& search);

}  // namespace kenali::runner
