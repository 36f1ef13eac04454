// Records the family's voice into its folder: takes from a microphone, judged by the plain
// processing (trimmed, levelled, within the line's budget) and kept as WAV files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/services.h"
#include "platform/headless/family_voice.h"
#include "platform/headless/voice_take.h"

namespace kenali::headless {

// Where the samples of a take come from.
class Microphone {
 public:
  enum class State { asking, listening, refused };
  virtual ~Microphone() = default;
  // Begins listening (or asks for leave to); false when there is no microphone.
  virtual bool open() = 0;
  virtual State state() = 0;
  virtual int rate() const = 0;
  // The samples heard since the last call, added to out.
  virtual void take(std::vector<float>& out) = 0;
  virtual void close() = 0;
};

// Keeps a file whole or not at all: empty on success, else what went wrong.
using KeepFile =
    std::function<std::string(const std::filesystem::path&, std::span<const std::uint8_t>)>;

class FamilyRecorder final : public VoiceRecorder {
 public:
  // microphone may be null (there is none); changed is called after each file kept or removed.
  FamilyRecorder(FamilyVoice& family, std::unique_ptr<Microphone> microphone, KeepFile keep,
                 std::function<void()> changed = {});
  ~FamilyRecorder() override;

  void start(Language language, std::string_view asset, double budget_seconds) override;
  void stop() override;
  void cancel() override;
  State poll() override;
  bool recorded(Language language, std::string_view asset) override;
  void forget(Language language, std::string_view asset) override;

  // What the last take was, before it was judged: for the trace and the tests.
  const ProcessedTake& last_take() const { return last_; }

 private:
  struct Take {
    Language language;
    std::string asset;
    double budget;
    std::optional<TakeListener> listener;  // once the microphone listens
  };
  void hear();
  State finish(bool stopped_itself);

  FamilyVoice& family_;
  std::unique_ptr<Microphone> microphone_;
  KeepFile keep_;
  std::function<void()> changed_;
  std::optional<Take> take_;
  State outcome_ = State::idle;  // said once by the next poll
  ProcessedTake last_;
  std::vector<float> heard_;
};

}  // namespace kenali::headless
