// Asks the page's downloads; a page without them (an older page) has every file already.
#include "runner/web/page_files.h"

#include <emscripten.h>

#include <string>

namespace kenali::web {
namespace {

// clang-format off
EM_JS(double, category_share, (const char* category, const char* language), {
  const files = Module.kenaliFiles;
  return files ? files.share(UTF8ToString(category), UTF8ToString(language)) : 1;
});
EM_JS(void, want_category, (const char* category, const char* language), {
  if (Module.kenaliFiles) Module.kenaliFiles.want(UTF8ToString(category), UTF8ToString(language));
});
// clang-format on

}  // namespace

double PageFiles::share_in(std::string_view category, Language language) {
  const std::string key(category);
  return category_share(key.c_str(), std::string(language_code(language)).c_str());
}

void PageFiles::wanted(std::string_view category, Language language) {
  const std::string key(category);
  want_category(key.c_str(), std::string(language_code(language)).c_str());
}

}  // namespace kenali::web
