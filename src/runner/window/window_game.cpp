// The window's frame loop: 30 game frames a second against the real clock, input gathered
// between frames and delivered into the next one, and a frame painted only when it differs
// from the one on screen.
#include "runner/window/window_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/headless/seeded_random.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/draw_list.h"
#include "runner/window/first_screen_ahead.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/house_banner.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sound_device.h"
#include "platform/sdl/url_opener.h"
#include "runner/session.h"

namespace kenali::window {

using namespace sdl;
namespace {

// After a stall, this many frames are run at once to catch up; later ones are dropped.
constexpr int kMostCatchUpFrames = 5;
// While the window is being resized, pictures are stretched rather than rasterized anew.
constexpr double kResizeSettleSeconds = 0.2;

bool readable_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator listing(folder, error);
  if (!error) return true;
  std::fprintf(stderr, "kenali: cannot read the assets folder '%s' (%s)\n", folder.string().c_str(),
               error.message().c_str());
  return false;
}

bool same_place(const std::optional<SDL_FRect>& a, const std::optional<SDL_FRect>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

// What is on the screen now, to tell whether a new frame would look any different.
struct Shown {
  bool valid = false;
  std::vector<DrawCommand> commands;
  std::optional<SDL_FRect> banner;
};

class WindowLoop {
 public:
  WindowLoop(GameWindow& window, SoundService& sound, const runner::Options& options,
             const std::filesystem::path& assets, std::vector<runner::ScriptEvent> script,
             std::uint64_t seed, TraceSink* trace, std::vector<Raster> first_pictures)
      : window_(window),
        size_(window.size()),
        random_(seed),
        banner_(size_.pixel_width, size_.pixel_height),
        pictures_(window.renderer(), assets / "pictures"),
        session_(options, {sound, addresses_, banner_, random_, trace}, std::move(script), seed),
        shots_(options.screenshots),
        ticks_per_second_(SDL_GetPerformanceFrequency()),
        clock_(ticks_per_second_, SDL_GetPerformanceCounter(), kFramesPerSecond,
               kMostCatchUpFrames) {
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    pictures_.adopt(std::move(first_pictures));
  }

  int run() {
    while (!session_.finished()) {
      gather_events();
      const std::uint64_t now = SDL_GetPerformanceCounter();
      if (gathered_close_) {
        session_.world().shut_down();
        break;
      }
      const int due = clock_.take_due(now);
      if (due == 0) {
        settle(now);
        sleep(clock_.until_next(SDL_GetPerformanceCounter()));
        continue;
      }
      deliver_input();
      for (int i = 0; i < due && !session_.finished(); ++i) {
        session_.run_frame();
        const bool photographed = take_shots_of_this_frame();
        if (!photographed && i + 1 == due) paint(false);
      }
    }
    return saver_.finish() ? 0 : 1;
  }

 private:
  void gather_events() {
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
    pending_.presses.insert(pending_.presses.end(), got.presses.begin(), got.presses.end());
  }

  void deliver_input() {
    World& world = session_.world();
    for (const PixelPoint& press : pending_.presses) world.press(press.x, press.y);
    for (int i = 0; i < pending_.backs; ++i) world.press_back();
    pending_ = {};
  }

  // Once the window has kept its size for a moment, pictures are rasterized at the new size.
  void settle(std::uint64_t now) {
    if (!settling_) return;
    if (now - resized_at_ < kResizeSettleSeconds * ticks_per_second_) return;
    settling_ = false;
    needs_redraw_ = true;
    paint(false);
  }

  bool take_shots_of_this_frame() {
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
  void paint(bool always, const std::string* screenshot = nullptr) {
    if (!always && window_.minimized()) return;
    DrawList frame(Letterbox(size_.pixel_width, size_.pixel_height));
    session_.world().draw(frame);
    const std::optional<SDL_FRect> banner = banner_.placement();
    const bool unchanged = shown_.valid && !needs_redraw_ && same_place(banner, shown_.banner) &&
                           frame.commands() == shown_.commands;
    if (unchanged && !always) {
      // Still on screen, so still needed; pictures of earlier screens age out meanwhile.
      keep_pictures(pictures_, frame, banner);
      pictures_.end_pass();
      return;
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
      paint_frame(renderer, pictures_, frame, banner, settling_ && !screenshot);
      if (screenshot) saver_.take(renderer, *screenshot);
      window_.present();
    } else {
      // The window still holds the last frame: only what changed is painted and shown.
      if (!damage.parts.empty()) {
        paint_parts(renderer, pictures_, frame, banner, damage.parts);
        window_.present_parts(damage.parts);
      }
      if (screenshot) saver_.take(renderer, *screenshot);
    }
    shown_ = {true, frame.take_commands(), banner};
    needs_redraw_ = false;
  }

  void sleep(std::uint64_t ticks) {
    if (ticks == 0) return;
    // To the microsecond: whole milliseconds rounded up made frames up to a millisecond late.
    const std::uint64_t us =
        std::min<std::uint64_t>(ticks * 1'000'000 / ticks_per_second_, 1'000'000);
    std::this_thread::sleep_for(std::chrono::microseconds(us));
  }

  GameWindow& window_;
  WindowSize size_;
  headless::SeededRandom random_;
  SystemAddresses addresses_;
  HouseBanner banner_;
  PictureCache pictures_;
  runner::Session session_;
  std::vector<runner::Screenshot> shots_;
  std::size_t next_shot_ = 0;
  ScreenshotSaver saver_;
  WindowInput input_;
  GatheredInput pending_;
  bool gathered_close_ = false;
  bool needs_redraw_ = true;
  bool settling_ = false;
  std::uint64_t resized_at_ = 0;
  Shown shown_;
  std::uint64_t ticks_per_second_;
  FrameClock clock_;
};

}  // namespace

int run_in_window(const runner::Options& options, const std::filesystem::path& assets,
                  std::vector<runner::ScriptEvent> script, std::uint64_t seed, TraceSink* trace) {
  if (!readable_folder(assets / "pictures") || !readable_folder(assets / "sounds")) return 1;
  auto ahead = rasterize_first_screen(options, assets, seed);
  auto window =
      GameWindow::open({options.display_width, options.display_height, options.fullscreen}, assets);
  std::vector<Raster> first_pictures = ahead.get();
  const WindowSize size = window ? window->size() : WindowSize{};
  if (!window || size.pixel_width != options.display_width ||
      size.pixel_height != options.display_height) {
    free_rasters(first_pictures);  // made for another size
  }
  if (!window) return 1;
  int status = 0;
  {
    const auto sound = open_sound(assets, options.fail_sounds);
    WindowLoop loop(*window, *sound, options, assets, std::move(script), seed, trace,
                    std::move(first_pictures));
    status = loop.run();
  }
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace kenali::window
