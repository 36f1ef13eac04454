// Any bytes as a family's recording: refused with a reason, or samples that fit the file and
// its rate, and that the writer turns back into a file the reader takes as it is.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "platform/headless/family_voice.h"
#include "platform/headless/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kenali::headless;
  std::string problem;
  const auto recording = parse_wav(std::span(data, size), problem);
  if (!recording) {
    FUZZ_CHECK(!problem.empty());
    return 0;
  }
  FUZZ_CHECK(recording->sample_rate >= kLowestWavRate && recording->sample_rate <= kHighestWavRate);
  FUZZ_CHECK(!recording->samples.empty() && recording->samples.size() * 2 <= size);
  FUZZ_CHECK(frames_of(*recording) >= 1);
  const auto again = parse_wav(wav_bytes(*recording), problem);
  FUZZ_CHECK(again && again->samples == recording->samples &&
             again->sample_rate == recording->sample_rate);
  return 0;
}
