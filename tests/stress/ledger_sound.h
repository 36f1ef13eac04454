// The headless sound service, keeping a ledger of what was started so that the game's view of
// what is playing can be checked against it.
#pragma once

#include <map>

#include "platform/headless/timed_sound.h"
#include "verdict.h"

namespace kenali::stress {

class LedgerSound final : public SoundService {
 public:
  LedgerSound(headless::SoundLengths lengths, Verdict& verdict)
      : inner_(std::move(lengths)), verdict_(verdict) {}

  bool start(std::string_view asset) override;
  bool is_playing(std::string_view asset) override;
  void stop_all() override;
  void advance_to(Frame frame) override;
  std::vector<std::string> take_finished() override;
  void prepare(const std::vector<std::string_view>& assets) override;
  void set_language(Language language) override { inner_.set_language(language); }

  // Playings reported by the service, and playings started and not yet over.
  std::size_t playing() const { return inner_.playing_count(); }
  std::size_t unfinished() const { return unfinished_; }
  std::int64_t started() const { return started_; }
  const std::vector<std::string>& prepared() const { return prepared_; }
  int preparations() const { return preparations_; }

 private:
  headless::TimedSound inner_;
  Verdict& verdict_;
  std::map<std::string, int, std::less<>> ledger_;  // playings started, per asset
  std::size_t unfinished_ = 0;
  std::int64_t started_ = 0;
  std::vector<std::string> prepared_;
  int preparations_ = 0;
};

}  // namespace kenali::stress
