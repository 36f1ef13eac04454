// The rules every frame of every game keeps, whatever the input.
#include "game_checker.h"

#include "content/catalogue.h"

namespace kenali::stress {
namespace {

// The first field with the name decides: the result is null if there is none or if it holds
// something other than text. The pointer leads into the event and is good only as long as the
// event is.
const std::string* text_field(const TraceEvent& event, std::string_view name) {
  for (const TraceField& field : event.fields) {
    if (field.name == name) return std::get_if<std::string>(&field.value);
  }
  return nullptr;
}

const std::int64_t* number_field(const TraceEvent& event, std::string_view name) {
  for (const TraceField& field : event.fields) {
    if (field.name == name) return std::get_if<std::int64_t>(&field.value);
  }
  return nullptr;
}

}  // namespace

// Checks each event against the ones before it. Forwarding comes first, so the event that breaks a
// rule is already in the forwarded trace when the verdict is given.
void GameChecker::record(const TraceEvent& event) {
  if (forward_) forward_->record(event);
  // Several events may share a frame: 7 after 7 passes, 6 after 7 fails.
  if (event.frame < last_event_frame_) {
    verdict_.fail("event '" + std::string(event.event) + "' in frame " +
                  std::to_string(event.frame) + " after one in frame " +
                  std::to_string(last_event_frame_));
  }
  last_event_frame_ = event.frame;
  if (quit_) verdict_.fail("event '" + std::string(event.event) + "' after the game quit");

  const std::string_view kind = event.event;
  if (kind == "screen") {
    const std::string* screen = text_field(event, "screen");
    if (!screen) return verdict_.fail("a screen event names no screen");
    screen_started(*screen);
  } else if (kind == "sound") {
    const std::string* asset = text_field(event, "asset");
    // A sound event without an asset fails as well, and is reported with an empty name.
    if (!asset || !known_.known_sound(*asset)) {
      verdict_.fail("the game asked for sound '" + (asset ? *asset : "") +
                    "', which is no recording of the catalogue");
    }
  } else if (kind == "url") {
    const std::string* address = text_field(event, "address");
    if (!address || !KnownGame::known_address(*address)) {
      verdict_.fail("the game opened the address '" + (address ? *address : "") + "'");
    }
  } else if (kind == "global") {
    const std::string* name = text_field(event, "name");
    const std::int64_t* value = number_field(event, "value");
    // Catches a bad score the moment it is set, even if it is put right before the frame ends,
    // when after_frame looks again. Other globals pass unchecked.
    if (name && value && *name == "score" && (*value < 0 || *value > content::kItemsPerCategory)) {
      verdict_.fail("score became " + std::to_string(*value));
    }
  } else if (kind == "quit") {
    if (screen_ != app::kFirstScreen) verdict_.fail("the game quit from '" + screen_ + "'");
    // Set only after the quit event has passed the check above, so the first quit is accepted and
    // whatever follows it fails, a second quit included.
    quit_ = true;
  }
}

void GameChecker::screen_started(const std::string& screen) {
  const app::ScreenInfo* to = app::find_screen(screen);
  // Leaves before screen_ changes, so screen_ is either empty or a name the table knows. The
  // lookup of the previous screen below relies on that when it dereferences the result.
  if (!to) return verdict_.fail("screen '" + screen + "' is not one of the game's");
  if (screen_.empty()) {
    if (screen != app::kFirstScreen) verdict_.fail("the game began on '" + screen + "'");
  } else if (!app::leads_to(*app::find_screen(screen_), *to)) {
    verdict_.fail("'" + screen_ + "' led to '" + screen + "', which is no edge of the tree");
  }
  // Follows the game even after a forbidden step, so that the next step is judged from where the
  // game really is.
  screen_ = screen;
  visited_.insert(screen);
  ++starts_[static_cast<std::size_t>(to->kind)];
}

// Checks the world's state, where record checks the events. Frames must rise by exactly one:
// last_frame_ starts at -1, so the first call expects frame 0.
void GameChecker::after_frame(const World& world, const LedgerSound& sound) {
  if (world.frame() != last_frame_ + 1 && !world.quitting()) {
    verdict_.fail("frame " + std::to_string(world.frame()) + " followed frame " +
                  std::to_string(last_frame_));
  }
  last_frame_ = world.frame();
  // A world that is quitting is exempt from the frame count above and from the rules below.
  if (world.quitting()) return;

  const app::ScreenInfo* screen = app::find_screen(world.screen());
  if (!screen) return verdict_.fail("the game is on '" + world.screen() + "'");
  // Compares two separate accounts of the current screen, the world's own and the one built up
  // from screen events, so a change made without its event is caught.
  if (world.screen() != screen_) {
    verdict_.fail("the game is on '" + world.screen() + "' but the trace says '" + screen_ + "'");
  }
  if (world.score() < 0 || world.score() > content::kItemsPerCategory) {
    verdict_.fail("score is " + std::to_string(world.score()));
  }

  const std::size_t count = world.instances().size();
  ++frames_on_[static_cast<std::size_t>(screen->kind)];
  auto& peak = peaks_[static_cast<std::size_t>(screen->kind)];
  if (count > peak) peak = count;
  if (count > KnownGame::most_instances(screen->kind)) {
    verdict_.fail(std::to_string(count) + " instances on '" + world.screen() + "', more than " +
                  std::to_string(KnownGame::most_instances(screen->kind)));
  }

  // Fewer playing than unfinished is allowed, more is not: 2 playing with 1 unfinished fails.
  if (sound.playing() > sound.unfinished()) {
    verdict_.fail(std::to_string(sound.playing()) + " sounds playing but only " +
                  std::to_string(sound.unfinished()) + " started and not over");
  }
  // The prepared list is walked only when the count of preparations has changed, not in every
  // frame.
  if (sound.preparations() != preparations_checked_) {
    preparations_checked_ = sound.preparations();
    for (const std::string& asset : sound.prepared()) {
      if (!known_.known_sound(asset)) verdict_.fail("'" + screen_ + "' prepares sound '" + asset + "'");
    }
  }
  check_pictures(world);
}

void GameChecker::check_pictures(const World& world) {
  auto check = [&](const Picture& picture, std::string_view owner) {
    // Remembering one good name spares the lookup when neighbours share a picture, also across
    // frames. A bad name is not remembered, so it fails each time it is met.
    if (picture.name.empty() || picture.name == last_good_picture_) return;
    if (!known_.known_picture(picture.name)) {
      verdict_.fail(std::string(owner) + " shows picture '" + picture.name +
                    "', which has no SVG in the pictures folder");
      return;
    }
    last_good_picture_ = picture.name;
  };
  // The check above lets an empty name pass, since an instance may show nothing; a background may
  // not, so it is tested apart.
  if (world.background().name.empty()) {
    verdict_.fail("'" + world.screen() + "' has no background");
  }
  check(world.background(), "the background");
  for (const auto& instance : world.instances()) check(instance->picture, instance->name());
}

}  // namespace kenali::stress
