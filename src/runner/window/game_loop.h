// The game's frame loop, shared by the window and the browser: 30 game frames a second against
// the real clock, input gathered between frames and delivered into the next one, and a frame
// painted only when it differs from the one on screen, and between frames, the pictures and
// sounds of the screens a tap or Back can lead to made ahead. Each front end calls step() in its own way: the
// window sleeps between calls, the browser calls it once per animation frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services.h"
#include "core/trace.h"
#include "platform/headless/seeded_random.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/house_banner.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/raster_ahead.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sound_ahead.h"
#include "platform/sdl/window_input.h"
#include "runner/options.h"
#include "runner/script.h"
#include "runner/session.h"
#include "runner/window/ahead_plan.h"
#include "runner/window/category_wait.h"

namespace kenali::window {

// After a stall, this many frames are run at once to catch up; later ones are dropped.
inline constexpr int kMostCatchUpFrames = 5;
// The longest a call spends, its frames and the work ahead together, in seconds, when
// the next frame is not due sooner: a window's frame takes a few milliseconds of the 33, so this
// leaves it room to spare.
inline constexpr double kAheadSeconds = 0.012;

class GameLoop {
 public:
  GameLoop(sdl::GameWindow& window, SoundService& sound, AddressOpener& addresses,
           const runner::Options& options, const std::filesystem::path& assets,
           std::vector<runner::ScriptEvent> script, std::uint64_t seed, TraceSink* trace,
           std::vector<sdl::Raster> first_pictures, LanguageMemory* memory = nullptr,
           LockMemory* lock_memory = nullptr, VoiceRecorder* recorder = nullptr,
           ArrivingFiles* arriving = nullptr);

  // Gathers input and runs and paints the frames now due. False once the game has ended (it
  // quit, ran its frames or its window was closed).
  bool step();
  // Real-clock ticks (SDL's performance counter) until the next frame is due.
  std::uint64_t ticks_until_next() const;
  std::uint64_t ticks_per_second() const { return ticks_per_second_; }
  // Lets a frame run up to this many ticks before it is due (negative: only so many after): a
  // browser steps once per display refresh and keeps frames clear of the refreshes' jitter.
  void run_frames_early(std::int64_t ticks) { early_ = ticks; }
  // For a caller that calls once a display refresh of this many ticks: a press or Back that
  // comes in a call with no frame is delivered at once when the next frame is due within the
  // refresh, the frames moved a refresh earlier so that they keep their place between the calls.
  void set_refresh(std::uint64_t ticks) { refresh_ = ticks; }
  // Paints the next frame whole, even when it looks like the last: what was shown is gone.
  void redraw_whole() { needs_redraw_ = true; }
  // Back presses from outside SDL's events (a browser's history), delivered with the next frame.
  void add_backs(int count) { pending_.backs += count; }
  // The longest a call spends, its frames and the pictures made ahead together, in ticks
  // (kAheadSeconds unless set). Unless paced_by_caller, work ahead also stops short of the next
  // frame's time; a browser calls once a refresh, so work after a frame only delays the next
  // call, which the slice keeps within the refresh.
  void set_ahead_slice(std::uint64_t ticks, bool paced_by_caller) {
    ahead_slice_ = ticks;
    paced_by_caller_ = paced_by_caller;
  }
  // For a caller that paces the calls: the least the work ahead gets in any call while some is
  // left, in ticks (a page whose calls come far apart, its painting the bottleneck, would
  // otherwise leave none).
  void set_least_ahead(std::uint64_t ticks) { least_ahead_ = ticks; }
  // Waits for the screenshots being written; false when any failed.
  bool finish() { return saver_.finish(); }

  const World& world() const { return session_.world(); }
  // The bytes of picture textures held.
  std::size_t picture_bytes() const { return pictures_.bytes(); }
  // The bytes of decoded sounds held.
  std::size_t sound_bytes() const { return sound_store_ ? sound_store_->bytes() : 0; }

 private:
  // What is on the screen now, to tell whether a new frame would look any different.
  struct Shown {
    bool valid = false;
    std::vector<sdl::DrawCommand> commands;
    std::optional<SDL_FRect> banner;
  };

  void gather_events();
  void deliver_input();
  bool presses_waiting() const;
  bool settle(std::uint64_t now);
  bool take_shots_of_this_frame();
  void paint(bool always, const std::string* screenshot = nullptr);
  void paint_whole_last();
  void stand_in_for_dear(const sdl::DrawList& frame, const std::optional<SDL_FRect>& banner);
  void work_ahead(std::uint64_t call_began);
  void refine_previewed();

  sdl::GameWindow& window_;
  sdl::WindowSize size_;
  headless::SeededRandom random_;
  sdl::HouseBanner banner_;
  sdl::PictureCache pictures_;
  sdl::Backdrop backdrop_;
  runner::Session session_;
  std::vector<runner::Screenshot> shots_;
  std::size_t next_shot_ = 0;
  sdl::ScreenshotSaver saver_;
  sdl::WindowInput input_;
  sdl::GatheredInput pending_;
  CategoryWait category_wait_;
  bool gathered_close_ = false;
  bool needs_redraw_ = true;
  bool settling_ = false;
  // Dear pictures a settling window showed as previews: made at their own sizes in the next call.
  std::vector<sdl::PictureSize> previewed_;
  bool minimized_ = false;  // as the last painting found it
  std::uint64_t resized_at_ = 0;
  Shown shown_;
  std::uint64_t ticks_per_second_;
  std::int64_t early_ = 0;
  std::uint64_t refresh_ = 0;
  // Started by the first call, which runs frame 1: in a page, that call's refresh may have
  // begun before the loop was made, and frame 1 would otherwise wait for the next one.
  sdl::FrameClock clock_;
  AheadPlan plan_;
  sdl::RasterAhead ahead_;
  sdl::SoundStore* sound_store_;                   // null: the sound service decodes nothing
  std::unique_ptr<sdl::SoundAhead> sounds_ahead_;  // null with it
  std::uint64_t ahead_slice_;
  std::uint64_t least_ahead_ = 0;
  bool paced_by_caller_ = false;
};

}  // namespace kenali::window
