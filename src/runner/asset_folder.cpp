// An assets folder is one holding the pictures and sounds folders.
#include "runner/asset_folder.h"

#include <vector>

#ifndef KENALI_INSTALLED_ASSETS
#define KENALI_INSTALLED_ASSETS ""
#endif

namespace kenali::runner {
namespace {

bool holds_assets(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "pictures", error) &&
         std::filesystem::is_directory(folder / "sounds", error);
}

// A bare name (the shell found the program on PATH) says nothing about where the program is,
// so the system is asked. Links are followed: a link to the program finds the program's assets.
std::filesystem::path program_folder(const std::filesystem::path& program) {
  std::error_code error;
  if (!program.has_parent_path()) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
  }
  const std::filesystem::path real = std::filesystem::weakly_canonical(program, error);
  return (error ? program : real).parent_path();
}

}  // namespace

AssetFolder find_asset_folder(const AssetSearch& search) {
  AssetFolder result;
  std::vector<std::filesystem::path> candidates;
  if (!search.option.empty()) {
    candidates.emplace_back(search.option);  // an explicit choice is the only one tried
  } else if (!search.environment.empty()) {
    candidates.emplace_back(search.environment);
  } else {
    const std::filesystem::path beside = program_folder(search.program);
    if (!beside.empty()) {  // unknown: never the working folder by accident
      candidates.push_back(beside / "assets");
      candidates.push_back(beside / ".." / "share" / "kenali" / "assets");
    }
    if (std::string_view(KENALI_INSTALLED_ASSETS).size() > 0) {
      candidates.emplace_back(KENALI_INSTALLED_ASSETS);
    }
  }
  for (const auto& candidate : candidates) {
    if (!result.looked_in.empty()) result.looked_in += ", ";
    result.looked_in += candidate.string();
    if (holds_assets(candidate)) {
      result.found = candidate.lexically_normal();
      return result;
    }
  }
  return result;
}

}  // namespace kenali::runner
