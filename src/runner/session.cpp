// Session: script feeding and the stop conditions.
#include "runner/session.h"

#include "app/screen_table.h"

namespace kenali::runner {

Session::Session(const Options& options, Services services, std::vector<ScriptEvent> script,
                 std::uint64_t seed)
    : screens_(options.store_base),
      world_(screens_, services),
      script_(std::move(script)),
      last_frame_(options.frames) {
  if (!last_frame_ || *last_frame_ > 0) {
    world_.start(app::kFirstScreen, {{"seed", seed}});
  }
}

void Session::feed_script() {
  const Frame coming = world_.frame() + 1;
  while (next_event_ < script_.size() && script_[next_event_].frame <= coming) {
    const ScriptEvent& event = script_[next_event_++];
    if (event.frame < coming) continue;
    switch (event.kind) {
      case ScriptEvent::Kind::back:
        world_.press_back();
        break;
      case ScriptEvent::Kind::tap_point:
        world_.press(event.x, event.y);
        break;
      case ScriptEvent::Kind::tap_object:
        if (const Instance* target = world_.find(event.object)) {
          world_.press(target->x, target->y);
        } else {
          world_.press(kNowhere, kNowhere);
        }
        break;
    }
  }
}

void Session::run_frame() {
  if (finished()) return;
  feed_script();
  world_.step();
}

bool Session::finished() const {
  return world_.quitting() || (last_frame_ && world_.frame() >= *last_frame_);
}

}  // namespace kenali::runner
