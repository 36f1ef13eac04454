// One pass of the frame loop: input, the frames due, painting only what changed.
#include "runner/window/game_loop.h"

#include <algorithm>

#include "platform/sdl/damage.h"
#include "platform/sdl/painter.h"

namespace kenali::window {

using namespace sdl;
namespace {

// While the window is being resized, pictures are stretched rather than rasterized anew.
constexpr double kResizeSettleSeconds = 0.2;
// Work ahead stops this long before the next frame is due.
constexpr double kAheadMarginSeconds = 0.003;

bool same_place(const std::optional<SDL_FRect>& a, const std::optional<SDL_FRect>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

}  // namespace

GameLoop::GameLoop(GameWindow& window, SoundService& sound, AddressOpener& addresses,
                   const runner::Options& options, const std::filesystem::path& assets,
                   std::vector<runner::ScriptEvent> script, std::uint64_t seed, TraceSink* trace,
                   std::vector<Raster> first_pictures, LanguageMemory* memory,
                   LockMemory* lock_memory, VoiceRecorder* recorder, ArrivingFiles* arriving)
    : window_(window),
      size_(window.size()),
      random_(seed),
      banner_(size_.pixel_width, size_.pixel_height),
      pictures_(window.renderer(), assets / "pictures"),
      session_(options,
               {sound, addresses, banner_, random_, trace, memory, lock_memory, recorder},
               std::move(script), seed),
      shots_(options.screenshots),
      category_wait_(arriving),
      ticks_per_second_(SDL_GetPerformanceFrequency()),
      clock_(ticks_per_second_, kFramesPerSecond, kMostCatchUpFrames),
      plan_({options.store_base, options.parental_lock.value_or(false), seed}),
      ahead_(pictures_, [] { return SDL_GetPerformanceCounter(); }),
      sound_store_(dynamic_cast<SoundStore*>(&sound)),
      ahead_slice_(static_cast<std::uint64_t>(kAheadSeconds * ticks_per_second_)) {
  std::stable_sort(shots_.begin(), shots_.end(),
                   [](const auto& a, const auto& b) { return a.frame < b.frame; });
  pictures_.set_budget(picture_budget(size_.pixel_width, size_.pixel_height));
  pictures_.adopt(std::move(first_pictures));
  if (sound_store_) {
    sounds_ahead_ =
        std::make_unique<SoundAhead>(*sound_store_, [] { return SDL_GetPerformanceCounter(); });
  }
}

bool GameLoop::step() {
  if (session_.finished()) return false;
  refine_previewed();
  const std::uint64_t began = SDL_GetPerformanceCounter();
  gather_events();
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (gathered_close_) {
    session_.world().shut_down();
    return false;
  }
  const std::uint64_t frame_time =
      early_ >= 0 ? now + static_cast<std::uint64_t>(early_)
                  : now - std::min(now, static_cast<std::uint64_t>(-early_));
  int due = clock_.take_due(frame_time);
  // A tap does not wait a refresh for its frame (see set_refresh).
  if (due == 0 && refresh_ > 0 && presses_waiting() &&
      clock_.until_next(frame_time) <= refresh_) {
    clock_.pull_in(refresh_);
    due = clock_.take_due(frame_time);
  }
  // A frame due now paints the settled window itself.
  if (settle(now) && due == 0) paint(false);
  if (due == 0) {
    work_ahead(began);
    return true;
  }
  deliver_input();
  const std::string screen = session_.world().screen();
  for (int i = 0; i < due && !session_.finished(); ++i) {
    session_.run_frame();
    const bool photographed = take_shots_of_this_frame();
    if (!photographed && i + 1 == due) paint(false);
  }
  if (session_.finished()) {
    paint_whole_last();
    return false;
  }
  // A new screen is shown when the call returns: nothing ahead delays it.
  if (session_.world().screen() != screen) return true;
  work_ahead(began);
  return true;
}

bool GameLoop::presses_waiting() const {
  if (pending_.backs > 0) return true;
  return std::any_of(pending_.pointer.begin(), pending_.pointer.end(), [](const PointerEvent& in) {
    return in.kind == PointerEvent::Kind::press;
  });
}

// The last frame stays on the screen once the game has ended: with every picture at its size.
void GameLoop::paint_whole_last() {
  if (!pictures_.stands_in() && previewed_.empty()) return;
  refine_previewed();
  pictures_.stand_in({});
  needs_redraw_ = true;
  backdrop_.stale();
  paint(true);
}

// A change of screen does not wait for its dear pictures: one not made yet shows a smaller
// version of itself (made now when there is none, a sixteenth of the work), and is made between
// frames before anything else; the frame is painted again once it is. A settling window paints
// with any size of a picture it has, so the first frame, whose window settles as it opens, does
// not wait for them either: they are made at their sizes, all at once, in the next call.
void GameLoop::stand_in_for_dear(const DrawList& frame, const std::optional<SDL_FRect>& banner) {
  std::vector<PictureSize> standing;
  for (const PictureSize& picture : keep_pictures(pictures_, frame, banner)) {
    if (!is_dear(picture)) continue;
    if (!pictures_.has_any(picture.name)) {
      pictures_.add(rasterize(pictures_.folder(), preview_of(picture)));
      if (settling_) previewed_.push_back(picture);
    }
    if (pictures_.has_any(picture.name)) standing.push_back(picture);
  }
  if (settling_) return;
  pictures_.stand_in(standing);
  ahead_.hurry(standing);
}

// In the call after a frame painted with previews, all at once: the soft frame stays on screen
// for one call only, and the next frame is painted whole with the pictures at their sizes.
void GameLoop::refine_previewed() {
  if (previewed_.empty()) return;
  for (const PictureSize& picture : previewed_) {
    pictures_.get(picture.name, picture.width, picture.height, false);
  }
  previewed_.clear();
  needs_redraw_ = true;
  backdrop_.stale();
}

// In what is left of the call's slice, and in a window before the next frame is due (and before
// it may run early).
void GameLoop::work_ahead(std::uint64_t call_began) {
  if (settling_ || minimized_) return;
  const World& world = session_.world();
  const bool anew = plan_.follow(world.screen(), world.language(),
                                 Letterbox(size_.pixel_width, size_.pixel_height));
  if (anew) pictures_.set_budget(picture_budget(size_.pixel_width, size_.pixel_height));
  // One more screen's pictures and sounds learnt in each call, until all are.
  if (plan_.learn_one() || anew) {
    ahead_.plan(plan_.wanted(), plan_.farther());
    if (sounds_ahead_) sounds_ahead_->plan(plan_.wanted_sounds());
  } else if (ahead_.idle() && (!sounds_ahead_ || sounds_ahead_->idle())) {
    return;
  }
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const std::uint64_t spent = now - call_began;
  std::uint64_t budget = std::max(ahead_slice_ - std::min(ahead_slice_, spent), least_ahead_);
  if (budget == 0) return;
  if (!paced_by_caller_) {
    const std::uint64_t early = early_ > 0 ? static_cast<std::uint64_t>(early_) : 0;
    const std::uint64_t keep_clear =
        early + static_cast<std::uint64_t>(kAheadMarginSeconds * ticks_per_second_);
    const std::uint64_t until = clock_.until_next(now);
    if (until <= keep_clear) return;
    budget = std::min(budget, until - keep_clear);
  }
  // Sounds first: a few whole decodes, then bands of pictures in what is left.
  if (sounds_ahead_ && !sounds_ahead_->idle()) {
    sounds_ahead_->run(budget);
    const std::uint64_t used = SDL_GetPerformanceCounter() - now;
    if (used >= budget) return;
    budget -= used;
  }
  ahead_.run(budget);
  if (pictures_.take_refined()) {
    needs_redraw_ = true;
    backdrop_.stale();
  }
}

std::uint64_t GameLoop::ticks_until_next() const {
  return clock_.until_next(SDL_GetPerformanceCounter());
}

void GameLoop::gather_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      size_ = window_.size();
      banner_.resize(size_.pixel_width, size_.pixel_height);
      resized_at_ = SDL_GetPerformanceCounter();
      settling_ = true;
    }
    input_.handle(event, size_, &banner_);
  }
  GatheredInput got = input_.take();
  if (got.close) gathered_close_ = true;
  if (got.redraw) needs_redraw_ = true;
  pending_.backs += got.backs;
  pending_.pointer.insert(pending_.pointer.end(), got.pointer.begin(), got.pointer.end());
}

void GameLoop::deliver_input() {
  World& world = session_.world();
  if (const std::optional<HeldPress> held = category_wait_.ready(world)) {
    world.press(held->x, held->y);
    world.release();
  }
  for (const PointerEvent& input : pending_.pointer) {
    switch (input.kind) {
      case PointerEvent::Kind::press:
        if (!category_wait_.hold(world, input.at.x, input.at.y)) world.press(input.at.x, input.at.y);
        break;
      case PointerEvent::Kind::move:
        world.move(input.at.x, input.at.y);
        break;
      case PointerEvent::Kind::release:
        world.release();
        break;
    }
  }
  if (pending_.backs > 0) category_wait_.let_go();
  for (int i = 0; i < pending_.backs; ++i) world.press_back();
  pending_ = {};
}

// Once the window has kept its size for a moment, pictures are rasterized at the new size: true
// when that moment has just come, and the frame must be painted anew. Looked at in every call,
// since a browser that calls once a frame has a frame due at every call.
bool GameLoop::settle(std::uint64_t now) {
  if (!settling_) return false;
  if (now - resized_at_ < kResizeSettleSeconds * ticks_per_second_) return false;
  settling_ = false;
  needs_redraw_ = true;
  return true;
}

bool GameLoop::take_shots_of_this_frame() {
  const Frame frame = session_.world().frame();
  bool taken = false;
  while (next_shot_ < shots_.size() && shots_[next_shot_].frame <= frame) {
    const runner::Screenshot& shot = shots_[next_shot_++];
    if (shot.frame != frame) continue;
    paint(true, &shot.file);
    taken = true;
  }
  return taken;
}

// always: paint and show this frame even when it looks like the last (for a screenshot).
void GameLoop::paint(bool always, const std::string* screenshot) {
  if (!always) minimized_ = window_.minimized();
  if (!always && minimized_) return;
  DrawList frame(Letterbox(size_.pixel_width, size_.pixel_height));
  session_.world().draw(frame);
  category_wait_.draw(frame);
  const std::optional<SDL_FRect> banner = banner_.placement();
  const bool unchanged = shown_.valid && !needs_redraw_ && same_place(banner, shown_.banner) &&
                         frame.commands() == shown_.commands;
  if (unchanged && !always) {
    // Still on screen, so still needed; pictures of earlier screens age out meanwhile.
    keep_pictures(pictures_, frame, banner);
    pictures_.end_pass();
    return;
  }
  if (!always) {
    stand_in_for_dear(frame, banner);
  } else if (pictures_.stands_in()) {
    // A screenshot shows every picture at its own size.
    pictures_.stand_in({});
    needs_redraw_ = true;
    backdrop_.stale();
  }
  SDL_Renderer* renderer = window_.renderer();
  bool whole = !shown_.valid || needs_redraw_ || !same_place(banner, shown_.banner) ||
               !window_.keeps_drawing() || settling_;
  Damage damage;
  if (!whole && !unchanged) {
    damage =
        damage_between(shown_.commands, frame.commands(), size_.pixel_width, size_.pixel_height);
    whole = damage.everything;
  }
  if (whole) {
    paint_frame(renderer, pictures_, frame, banner, settling_ && !screenshot, &backdrop_);
    if (screenshot) saver_.take(renderer, *screenshot);
    window_.present();
  } else {
    // The window still holds the last frame: only what changed is painted and shown.
    if (!damage.parts.empty()) {
      paint_parts(renderer, pictures_, frame, banner, damage, &backdrop_);
      window_.present_parts(damage.parts);
    }
    if (screenshot) saver_.take(renderer, *screenshot);
  }
  shown_ = {true, frame.take_commands(), banner};
  needs_redraw_ = false;
}

}  // namespace kenali::window
