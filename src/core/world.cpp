// The frame loop and the services' thin wrappers that keep the trace complete.
#include "core/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kenali {
namespace {

// Six decimals are enough to swallow floating-point drift: 0.1 + 0.2 becomes plain 0.3.
// finish_frame compares such values with !=, which works because both sides went through this same
// rounding.
double rounded6(double value) { return std::round(value * 1e6) / 1e6; }

}  // namespace

World::World(const ScreenSet& screens, Services services, ScreenArea area)
    : screens_(screens), services_(services), area_(area) {}

World::~World() = default;

// The first screen takes the same path as every later one, with nothing old to discard. Unlike
// go_to, this does not ask the screen set whether the name exists.
void World::start(std::string_view first_screen, std::vector<TraceField> start_fields) {
  pending_screen_ = std::string(first_screen);
  change_screen(std::move(start_fields));
}

void World::press(double x, double y) { pointer_.push_back({PointerInput::Kind::press, x, y}); }
void World::move(double x, double y) { pointer_.push_back({PointerInput::Kind::move, x, y}); }
void World::release() { pointer_.push_back({PointerInput::Kind::release, 0, 0}); }
// A flag, not a queue entry: several Back presses before one step count as one.
void World::press_back() { back_queued_ = true; }

void World::step() {
  if (quit_) return;
  ++frame_;
  // The sound clock must move before input_held is asked below, so that the hold is judged by the
  // sounds of this frame and not of the last.
  services_.sound.advance_to(frame_);
  for (const std::string& asset : services_.sound.take_finished()) {
    trace("sound_end", {{"asset", asset}});
  }
  back_this_frame_ = false;
  if (back_queued_) {
    back_queued_ = false;
    if (input_held()) {
      trace("ignored", {{"input", std::string("back")}});
    } else {
      back_this_frame_ = true;
      trace("back");
    }
  }
  run_timers();
  if (!leaving()) run_frame_handlers();
  if (!leaving()) {
    // Without a trace nobody reads the removals, so the table gets nullptr and does not collect
    // them.
    particles_.fade(frame_, services_.trace ? &particles_removed_ : nullptr);
    trace_removals(particles_removed_, "faded");
  }
  if (!leaving()) deliver_pointer();
  // Cleared even when the deliveries were skipped, so input meant for the old screen never reaches
  // the next one.
  pointer_.clear();
  if (!leaving()) run_motion();
  // The switch waits until here, when every handler has returned, because change_screen destroys
  // the instances, including the one whose handler asked for it.
  if (leaving()) {
    change_screen();
    return;
  }
  finish_frame();
}

void World::run_timers() {
  // The count is fixed beforehand: an instance created by a timer in this pass starts its own
  // countdown next frame. Indexes are used because create may reallocate the vector; the Instance
  // itself stays put behind its unique_ptr.
  const std::size_t count = instances_.size();
  for (std::size_t i = 0; i < count && !leaving(); ++i) {
    Instance& instance = *instances_[i];
    if (instance.removed_ || instance.timer_ <= 0) continue;
    // A timer of 3 fires on the third pass, then rests at 0, which means off, unless it is armed
    // again.
    if (--instance.timer_ == 0) instance.timer_expired(*this);
  }
}

void World::run_frame_handlers() {
  // The size is read anew each turn, so instances created by this frame's timers or by earlier
  // handlers here still get their handler in this frame, unlike in run_timers.
  for (std::size_t i = 0; i < instances_.size() && !leaving(); ++i) {
    Instance& instance = *instances_[i];
    if (!instance.removed_) instance.every_frame(*this);
  }
}

void World::deliver_pointer() {
  for (const PointerInput& input : pointer_) {
    if (leaving()) return;
    if (input.kind == PointerInput::Kind::release) {
      let_go_held();
      continue;
    }
    if (input.kind == PointerInput::Kind::move) {
      // Sliding back onto the picture does not take it up again; only a new press sets held_.
      if (held_ && !held_->contains(input.x, input.y)) let_go_held();
      continue;
    }
    // A press without a release before it still lets the former picture go. That notice may ask
    // for another screen, hence the second look at leaving().
    let_go_held();
    if (leaving()) return;
    // Asked for each press, since an earlier tap in the same frame may have begun a hold. Moves
    // and releases are not held back, so a picture pressed before the hold still gets let go.
    if (input_held()) {
      trace("ignored", {{"input", std::string("tap")}});
      continue;
    }
    Instance* target = tappable_at(input.x, input.y);
    // Traced before tapped() runs, so whatever the tap causes follows it in the trace.
    trace("tap", {{"object", target ? TraceValue(target->name()) : TraceValue(nullptr)},
                  {"x", input.x},
                  {"y", input.y}});
    held_ = target;
    if (target) target->tapped(*this);
  }
}

Instance* World::tappable_at(double x, double y) const {
  // Walks from newest to oldest, the reverse of the order in draw, so the picture drawn on top is
  // found first.
  for (auto it = instances_.rbegin(); it != instances_.rend(); ++it) {
    Instance& candidate = **it;
    if (!candidate.removed_ && candidate.tappable() && candidate.contains(x, y)) return &candidate;
  }
  return nullptr;
}

void World::let_go_held() {
  // held_ is emptied before the notice runs, so a picture is told at most once per press, whatever
  // its handler does.
  Instance* held = std::exchange(held_, nullptr);
  if (held && !held->removed_) held->let_go(*this);
}

void World::run_motion() {
  for (std::size_t i = 0; i < instances_.size() && !leaving(); ++i) {
    Instance& instance = *instances_[i];
    if (instance.removed_) continue;
    // Speed changes before position: from rest with a gravity of 0.5, y grows by 0.5, then 1.0,
    // then 1.5, which is 3.0 after three frames.
    instance.hspeed_ += instance.gravity_x_;
    instance.vspeed_ += instance.gravity_y_;
    instance.x += instance.hspeed_;
    instance.y += instance.vspeed_;
    // Moving or not, an instance lying entirely outside gets the notice.
    if (instance.entirely_outside(area_.width, area_.height)) instance.outside_screen(*this);
  }
  if (leaving()) return;
  particles_.move(area_.width, area_.height, services_.trace ? &particles_removed_ : nullptr);
  trace_removals(particles_removed_, "outside");
}

void World::trace_removals(std::vector<ParticleRemoval>& removed, std::string_view reason) {
  if (services_.trace) {
    for (const ParticleRemoval& piece : removed) {
      trace("destroy", {{"object", std::string(piece.rule->name)},
                        {"id", std::int64_t{piece.id}},
                        {"x", piece.x},
                        {"y", piece.y},
                        {"reason", std::string(reason)}});
    }
  }
  // The same buffer serves fading, motion and screen changes; left full, it would have its pieces
  // reported again under the next reason.
  removed.clear();
}

void World::finish_frame() {
  // Must come before the erase, which destroys the removed instances and would leave held_
  // dangling.
  if (held_ && held_->removed_) held_ = nullptr;
  if (removed_count_ > 0) {
    // erase_if keeps the order of the rest, on which oldest-first handling and back-to-front
    // drawing depend.
    std::erase_if(instances_, [](const auto& instance) { return instance->removed_; });
    removed_count_ = 0;
  }
  if (!services_.trace) return;
  for (const auto& pointer : instances_) {
    Instance& instance = *pointer;
    if (!instance.traces_drawing()) continue;
    const double xs = rounded6(instance.xscale);
    const double ys = rounded6(instance.yscale);
    const double a = rounded6(instance.alpha);
    const double dx = rounded6(instance.offset_x);
    // Compared with the last traced values: an alpha going from 0.5 to 0.5000001 rounds to 0.5 and
    // gives no event.
    if (xs != instance.drawn_xscale_ || ys != instance.drawn_yscale_ ||
        a != instance.drawn_alpha_ || dx != instance.drawn_offset_x_) {
      instance.drawn_xscale_ = xs;
      instance.drawn_yscale_ = ys;
      instance.drawn_alpha_ = a;
      instance.drawn_offset_x_ = dx;
      std::vector<TraceField> fields{
          {"object", instance.name()}, {"xscale", xs}, {"yscale", ys}, {"alpha", a}};
      // An offset returning to 0 still causes an event, but one without dx, so a missing dx reads
      // as 0.
      if (dx != 0) fields.push_back({"dx", dx});
      trace("draw", std::move(fields));
    }
  }
}

// Ends the old screen and, unless quitting, builds the pending one. Destroy events come first,
// while the instances and pieces still exist, and carry the old screen's frame number.
void World::change_screen(std::vector<TraceField> extra_fields) {
  for (const auto& instance : instances_) {
    if (services_.trace && !instance->removed_ && instance->traces_lifetime()) {
      trace("destroy", {{"object", instance->name()},
                        {"id", std::int64_t{instance->id()}},
                        {"x", instance->x},
                        {"y", instance->y},
                        {"reason", std::string("screen")}});
    }
  }
  if (services_.trace) {
    for (const Particle& piece : particles_.pieces()) {
      particles_removed_.push_back({piece.rule, piece.id, piece.x, piece.y});
    }
    trace_removals(particles_removed_, "screen");
  }
  held_ = nullptr;
  instances_.clear();
  particles_.clear();
  removed_count_ = 0;
  pointer_.clear();
  back_queued_ = false;
  hold_sound_.clear();
  // Quitting wins over a pending screen. The flag keeps the event single, and shut_down reads it
  // to see that the work is done.
  if (quit_) {
    if (!quit_traced_) {
      quit_traced_ = true;
      trace("quit");
    }
    return;
  }
  screen_ = std::move(pending_screen_);
  // A moved-from string need not be empty, and leaving() goes by emptiness. Clearing before
  // populate also lets a creation handler call go_to; that request is carried out at the end of
  // the next step.
  pending_screen_.clear();
  background_ = {};
  // The screen's first frame is the next one; its objects exist before it.
  ++frame_;
  std::vector<TraceField> fields{{"screen", screen_}};
  for (TraceField& field : extra_fields) fields.push_back(std::move(field));
  trace("screen", std::move(fields));
  populating_ = true;
  screens_.populate(*this, screen_);
  populating_ = false;
  // Undoes the advance above. A screen left in frame 40 has its successor's creation traced as 41,
  // and the next step counts up to 41 again.
  --frame_;
}

// Only notes the name, so the calling handler runs on to its end. The first request wins; later
// ones, unknown screens and requests after quit are ignored.
void World::go_to(std::string_view screen) {
  if (leaving() || !screens_.has(screen)) return;
  pending_screen_ = std::string(screen);
}

void World::quit() { quit_ = true; }

// No step follows to finish the quit, so the screen is ended here. Does nothing when a step has
// already done so.
void World::shut_down() {
  if (quit_traced_) return;
  quit_ = true;
  change_screen();
}

Instance& World::create(std::unique_ptr<Instance> instance, double x, double y) {
  Instance& placed = *instance;
  placed.x = x;
  placed.y = y;
  placed.id_ = next_id_++;
  instances_.push_back(std::move(instance));
  if (services_.trace && placed.traces_lifetime()) {
    trace("create", {{"object", placed.name()},
                     {"id", std::int64_t{placed.id()}},
                     {"x", placed.x},
                     {"y", placed.y}});
  }
  // Runs after the create event, so anything the handler creates is traced after its creator. The
  // returned reference holds until the instance is dropped at a frame's end or with its screen.
  placed.created(*this);
  return placed;
}

void World::launch(const ParticleRule& rule, double x, double y, std::span<const double> speeds,
                   std::span<const double> directions) {
  // Pieces share the instances' id sequence, one id per speed: with next_id_ at 12 and five speeds
  // they get 12 to 16, and 17 comes next.
  const int first_id = next_id_;
  next_id_ += static_cast<int>(speeds.size());
  // A timer armed while a screen is built counts down from that screen's first frame on.
  particles_.launch(rule, first_id, x, y, populating_ ? frame_ - 1 : frame_, speeds, directions);
  if (services_.trace) {
    for (int id = first_id; id < next_id_; ++id) {
      trace("create",
            {{"object", std::string(rule.name)}, {"id", std::int64_t{id}}, {"x", x}, {"y", y}});
    }
  }
}

// Only marks the instance, as its own handler or a loop over instances_ may be running;
// finish_frame drops it. A second call is ignored, so the event and the count stay single.
void World::remove(Instance& instance, std::string_view reason) {
  if (instance.removed_) return;
  instance.removed_ = true;
  ++removed_count_;
  if (services_.trace && instance.traces_lifetime()) {
    trace("destroy", {{"object", instance.name()},
                      {"id", std::int64_t{instance.id()}},
                      {"x", instance.x},
                      {"y", instance.y},
                      {"reason", std::string(reason)}});
  }
}

std::size_t World::live_instances() const {
  return particles_.live() +
         static_cast<std::size_t>(std::count_if(instances_.begin(), instances_.end(),
                                                [](const auto& i) { return !i->removed_; }));
}

// When several live instances share the name, the oldest is returned.
Instance* World::find(std::string_view name) const {
  for (const auto& instance : instances_) {
    if (!instance->removed_ && instance->name() == name) return instance.get();
  }
  return nullptr;
}

void World::draw(Renderer& renderer) const {
  if (!background_.name.empty()) {
    renderer.draw(background_, area_.width / 2, area_.height / 2, 1, 1, 1);
  }
  for (const auto& instance : instances_) {
    if (instance->removed_ || instance->picture.name.empty()) continue;
    // offset_x shifts only where the picture is drawn; x, which motion works on, stays as it is.
    renderer.draw(instance->picture, instance->x + instance->offset_x, instance->y,
                  instance->xscale, instance->yscale, instance->alpha);
  }
  // The confetti above everything, one batch a kind.
  particles_.for_each_kind([&](const ParticleRule& rule, const std::vector<Particle>& pieces) {
    std::vector<Renderer::Piece> batch;
    batch.reserve(pieces.size());
    for (const Particle& piece : pieces) {
      const ParticleLook look = look_of(piece, frame_);
      batch.push_back({look.x, look.y, look.xscale, look.yscale, look.alpha, look.tint});
    }
    renderer.draw_pieces({std::string(rule.picture), rule.size, rule.size}, batch);
  });
}

void World::set_time(std::int64_t value) {
  // Setting the same value is silent, so reset_time at 0 leaves no event.
  if (value == time_) return;
  time_ = value;
  trace("global", {{"name", std::string("time")}, {"value", time_}});
}

void World::set_score(int value) {
  if (value == score_) return;
  score_ = value;
  trace("global", {{"name", std::string("score")}, {"value", std::int64_t{score_}}});
}

bool World::play_sound(std::string_view asset) {
  const bool started = services_.sound.start(asset);
  if (started) {
    trace("sound", {{"asset", std::string(asset)}});
  } else {
    trace("sound", {{"asset", std::string(asset)}, {"started", false}});
  }
  return started;
}

bool World::sound_playing(std::string_view asset) { return services_.sound.is_playing(asset); }

void World::stop_all_sounds() {
  services_.sound.stop_all();
  trace("stop_all");
}

void World::open_address(std::string_view address) {
  trace("url", {{"address", std::string(address)}});
  services_.addresses.open(address);
}

void World::banner_enable(double x, double y, int index) {
  trace("banner_enable", {{"x", x}, {"y", y}, {"index", std::int64_t{index}}});
  services_.banner.enable(x, y, index);
}

void World::banner_move(double x, double y, int index) {
  trace("banner_move", {{"x", x}, {"y", y}, {"index", std::int64_t{index}}});
  services_.banner.move(x, y, index);
}

// Neither traced nor remembered, which suits the run's starting language; switch_language adds
// both.
void World::set_language(Language language) {
  language_ = language;
  services_.sound.set_language(language);
}

void World::switch_language(Language language) {
  set_language(language);
  trace("language", {{"value", std::string(language_code(language))}});
  if (services_.language_memory) services_.language_memory->remember(language);
}

void World::remember_lock(bool on) {
  trace("parental_lock", {{"value", on}});
  if (services_.lock_memory) services_.lock_memory->remember_lock(on);
}

// There is one hold at a time: a second call replaces the first.
void World::hold_input_while_playing(std::string_view asset) { hold_sound_ = std::string(asset); }

bool World::input_held() {
  if (hold_sound_.empty()) return false;
  if (services_.sound.is_playing(hold_sound_)) return true;
  // The hold ends for good once its sound is found silent, so playing the same asset later does
  // not hold input again. A sound that never started holds nothing.
  hold_sound_.clear();
  return false;
}

void World::trace(std::string_view event, std::vector<TraceField> fields) {
  // Callers build their fields even when there is no sink, which is why the loops over instances
  // and pieces check services_.trace first.
  if (services_.trace) services_.trace->record({frame_, event, std::move(fields)});
}

}  // namespace kenali
