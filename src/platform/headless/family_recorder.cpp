/*
 * Runs one take at a time from microphone to file. A held take_ means one is in progress: start
 * opens the microphone, then each poll (or stop) goes through hear, which feeds the samples to the
 * take's listener. finish judges them, has the file written and drops the cached copy. With no
 * take left, poll hands out outcome_ once and goes back to idle.
 */
#include "platform/headless/family_recorder.h"

#include <string>

#include "platform/headless/standard_error.h"

namespace kenali::headless {

FamilyRecorder::FamilyRecorder(FamilyVoice& family, std::unique_ptr<Microphone> microphone,
                               KeepFile keep, std::function<void()> changed)
    : family_(family),
      microphone_(std::move(microphone)),
      keep_(std::move(keep)),
      changed_(std::move(changed)) {}

// A take left running still holds the microphone open.
FamilyRecorder::~FamilyRecorder() {
  if (take_ && microphone_) microphone_->close();
}

void FamilyRecorder::start(Language language, std::string_view asset, double budget_seconds) {
  if (take_) return;
  // Without a folder a take would have nowhere to go: as good as no microphone.
  if (!microphone_ || !family_.in_use() || !microphone_->open()) {
    outcome_ = State::no_microphone;
    return;
  }
  // The listener stays empty until the microphone listens. Until then poll answers asking.
  take_ = Take{language, std::string(asset), budget_seconds, std::nullopt};
  outcome_ = State::idle;
}

// Needs a take in progress, which also means microphone_ is not null. It may end that take, so
// callers must look at take_ again afterwards.
void FamilyRecorder::hear() {
  const Microphone::State state = microphone_->state();
  if (state == Microphone::State::refused) {
    microphone_->close();
    take_.reset();
    outcome_ = State::no_microphone;
    return;
  }
  if (state == Microphone::State::asking) return;
  if (!take_->listener) take_->listener.emplace(microphone_->rate(), take_->budget);
  // The microphone adds to the buffer, so old samples would be heard twice without this.
  heard_.clear();
  microphone_->take(heard_);
  take_->listener->hear(heard_);
  if (take_->listener->full()) outcome_ = finish(true);
}

void FamilyRecorder::stop() {
  if (!take_) return;
  // Fetches what was heard since the last poll. If that fills the budget or the microphone was
  // refused, the take is already over and its outcome stands.
  hear();
  if (take_) outcome_ = finish(false);
}

void FamilyRecorder::cancel() {
  if (!take_) return;
  microphone_->close();
  take_.reset();
  outcome_ = State::idle;
}

FamilyRecorder::State FamilyRecorder::finish(bool stopped_itself) {
  microphone_->close();
  // Moving out leaves the optional engaged, so the reset is what ends the take, whichever way
  // finish returns.
  Take take = std::move(*take_);
  take_.reset();
  if (!take.listener) return State::silent;  // stopped before the microphone was allowed
  last_ = process_take(take.listener->samples(), take.listener->rate(), take.budget,
                       stopped_itself);
  if (last_.verdict == TakeVerdict::too_long) return State::too_long;
  if (last_.verdict == TakeVerdict::silent) return State::silent;
  const std::filesystem::path file = family_.file_of(take.language, take.asset);
  const std::string problem = keep_(file, wav_bytes(last_.recording));
  if (!problem.empty()) {
    put_user_message("cannot keep the recording '" + file.string() + "' (" + problem + ")");
    return State::failed;
  }
  // Must come before changed_, so that a lookup made from there reads the new file.
  family_.forget(take.language, take.asset);
  if (changed_) changed_();
  return State::kept;
}

FamilyRecorder::State FamilyRecorder::poll() {
  if (take_) hear();
  if (take_) {
    return take_->listener ? State::listening : State::asking;
  }
  const State outcome = outcome_;
  outcome_ = State::idle;
  return outcome;
}

bool FamilyRecorder::recorded(Language language, std::string_view asset) {
  // A file that find rejects counts as not recorded.
  return family_.find(language, asset) != nullptr;
}

void FamilyRecorder::forget(Language language, std::string_view asset) {
  // With an empty folder the path would be relative to the working directory.
  if (!family_.in_use()) return;
  const std::filesystem::path file = family_.file_of(language, asset);
  std::error_code error;
  // A file that was not there gives false without an error, so changed_ is not called.
  if (std::filesystem::remove(file, error) && changed_) changed_();
  if (error) {
    put_user_message("cannot remove the recording '" + file.string() + "' (" + error.message() +
                     ")");
  }
  family_.forget(language, asset);
}

}  // namespace kenali::headless
