// Session: script feeding and the stop conditions.
#include "runner/session.h"

#include "app/screen_table.h"

namespace kenali::runner {

// The language is set before start(), so the first screen already opens in it. A limit of 0 frames
// starts no screen at all.
Session::Session(const Options& options, Services services, std::vector<ScriptEvent> script,
                 std::uint64_t seed)
    : screens_(options.store_base, options.parental_lock.value_or(false)),
      world_(screens_, services),
      script_(std::move(script)),
      last_frame_(options.frames) {
  world_.set_language(options.language.value_or(Language::indonesian));
  if (!last_frame_ || *last_frame_ > 0) {
    world_.start(app::kFirstScreen, {{"seed", seed}});
  }
}

void Session::feed_script() {
  // Input goes in before world_.step(), so it is matched to the frame about to run: with frame()
  // at 4, the events of frame 5 are given now.
  const Frame coming = world_.frame() + 1;
  // Relies on script_ being ordered by frame; next_event_ only moves forward, so an event is given
  // at most once.
  while (next_event_ < script_.size() && script_[next_event_].frame <= coming) {
    const ScriptEvent& event = script_[next_event_++];
    // An event whose frame has gone by is used up without effect; left in place, it would hold
    // back all those behind it.
    if (event.frame < coming) continue;
    switch (event.kind) {
      case ScriptEvent::Kind::back:
        world_.press_back();
        break;
      case ScriptEvent::Kind::release:
        world_.release();
        break;
      case ScriptEvent::Kind::tap_point:
      case ScriptEvent::Kind::tap_object:
      case ScriptEvent::Kind::press_point:
      case ScriptEvent::Kind::press_object: {
        // An object is looked up as it stands now, after earlier events and before the coming step
        // moves anything.
        const auto [x, y] = point_of(event);
        world_.press(x, y);
        if (event.kind == ScriptEvent::Kind::tap_point ||
            event.kind == ScriptEvent::Kind::tap_object) {
          world_.release();
        }
        break;
      }
      case ScriptEvent::Kind::move_point:
      case ScriptEvent::Kind::move_object: {
        const auto [x, y] = point_of(event);
        world_.move(x, y);
        break;
      }
    }
  }
}

// Where the event's finger is: its point, or the centre of the object it names (nowhere when
// that object is not on the screen).
std::pair<double, double> Session::point_of(const ScriptEvent& event) const {
  const bool named = event.kind == ScriptEvent::Kind::tap_object ||
                     event.kind == ScriptEvent::Kind::press_object ||
                     event.kind == ScriptEvent::Kind::move_object;
  if (!named) return {event.x, event.y};
  if (const Instance* target = world_.find(event.object)) return {target->x, target->y};
  return {kNowhere, kNowhere};
}

void Session::run_frame() {
  // After the end, neither the script nor the world advances, however often this is called.
  if (finished()) return;
  feed_script();
  world_.step();
}

bool Session::finished() const {
  // With a limit of 10, the run ends once frame() reaches 10; without one, only quitting ends it.
  return world_.quitting() || (last_frame_ && world_.frame() >= *last_frame_);
}

}  // namespace kenali::runner
