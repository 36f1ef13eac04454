// Any command line (arguments split at NUL bytes; a first byte of 1 makes the first argument
// the store base setting of the environment): refused with a message, or read into options
// within their documented bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "decor/promo_button.h"
#include "fuzz_check.h"
#include "runner/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool with_setting = !input.empty() && input.front() == '\x01';
  if (with_setting) input.remove_prefix(1);
  std::vector<std::string> words(1);
  for (char c : input) {
    if (c == '\0') {
      words.emplace_back();
    } else {
      words.back().push_back(c);
    }
  }
  std::string setting;
  if (with_setting) {
    setting = words.front();
    words.erase(words.begin());
  }
  const std::vector<std::string_view> args(words.begin(), words.end());
  const kenali::runner::ParsedOptions parsed =
      kenali::runner::parse_options(args, with_setting ? setting.c_str() : nullptr);
  if (!parsed.error.empty()) {
    FUZZ_CHECK(parsed.error.size() <= 300 + input.size());
    return 0;
  }
  const kenali::runner::Options& o = parsed.options;
  FUZZ_CHECK(kenali::decor::valid_store_base(o.store_base).has_value());
  FUZZ_CHECK(o.display_width >= 64 && o.display_width <= kenali::runner::kLargestDisplaySide);
  FUZZ_CHECK(o.display_height >= 64 && o.display_height <= kenali::runner::kLargestDisplaySide);
  FUZZ_CHECK(static_cast<long long>(o.display_width) * o.display_height <=
             kenali::runner::kLargestDisplayPixels);
  FUZZ_CHECK(!o.frames || (*o.frames >= 0 && *o.frames <= 1'000'000'000'000));
  for (const auto& shot : o.screenshots) {
    FUZZ_CHECK(shot.frame >= 1 && shot.frame <= 1'000'000'000'000 && !shot.file.empty());
  }
  for (const auto& sound : o.fail_sounds) FUZZ_CHECK(!sound.empty());
  return 0;
}
