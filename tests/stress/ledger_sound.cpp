// A sound's entry leaves the ledger when it ends (the service reports an asset once all its
// playings are over) or when every sound is stopped.
#include "ledger_sound.h"

namespace kenali::stress {

bool LedgerSound::start(std::string_view asset) {
  if (!inner_.start(asset)) return false;
  auto entry = ledger_.find(asset);
  if (entry == ledger_.end()) entry = ledger_.emplace(std::string(asset), 0).first;
  ++entry->second;
  ++unfinished_;
  ++started_;
  return true;
}

bool LedgerSound::is_playing(std::string_view asset) {
  const bool playing = inner_.is_playing(asset);
  if (playing && !ledger_.contains(asset)) {
    verdict_.fail("'" + std::string(asset) + "' is reported playing but was never started");
  }
  return playing;
}

void LedgerSound::stop_all() {
  inner_.stop_all();
  ledger_.clear();
  unfinished_ = 0;
}

void LedgerSound::advance_to(Frame frame) { inner_.advance_to(frame); }

std::vector<std::string> LedgerSound::take_finished() {
  std::vector<std::string> finished = inner_.take_finished();
  for (const std::string& asset : finished) {
    const auto entry = ledger_.find(asset);
    if (entry == ledger_.end()) {
      verdict_.fail("'" + asset + "' is reported ended but was not playing");
      continue;
    }
    unfinished_ -= static_cast<std::size_t>(entry->second);
    ledger_.erase(entry);
  }
  return finished;
}

void LedgerSound::prepare(const std::vector<std::string_view>& assets) {
  prepared_.assign(assets.begin(), assets.end());
  ++preparations_;
  inner_.prepare(assets);
}

}  // namespace kenali::stress
