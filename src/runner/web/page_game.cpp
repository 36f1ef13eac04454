// kenali in a web page: the query parameters read as the runner's options, then the window's
// frame loop driven by the browser, one step per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "app/screen_table.h"
#include "content/voice_lines.h"
#include "platform/headless/family_recorder.h"
#include "platform/headless/family_voice.h"
#include "platform/sdl/driver_choice.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/mixer_sound.h"
#include "platform/sdl/sound_device.h"
#include "platform/web/back_key.h"
#include "platform/web/console_lines.h"
#include "platform/web/history_back.h"
#include "platform/web/kept_canvas.h"
#include "platform/web/page_language.h"
#include "platform/web/page_links.h"
#include "platform/web/page_microphone.h"
#include "platform/web/sound_unlock.h"
#include "runner/json_trace.h"
#include "runner/page_query.h"
#include "core/user_message.h"
#include "runner/voice_folder.h"
#include "runner/web/page_files.h"
#include "runner/web/page_stats.h"
#include "runner/web/refresh_pacing.h"
#include "runner/window/game_loop.h"

namespace kenali::web {
namespace {

// The page's mixer buffer, in samples at the page's own rate (44100 or 48000 a second): the
// shortest that plays without gaps while the page draws, chosen by measuring (bench/README.md).
constexpr int kPageBufferSamples = 512;

// The longest a call spends, its frame and the pictures made ahead together, in ms: the page
// calls once a refresh (16.7 ms at 60 Hz), a frame runs at every other call, and the page itself
// needs time to paint.
constexpr double kAheadMs = 10;
// When the page's painting holds the calls far apart (a software compositor reading the canvas
// back, say), no call has time left after its frame: the work ahead then gets this share of
// the time between calls, so that the next screen's pictures are made at a few frames' cost.
constexpr double kSlowCallsRefreshes = 2.5;
constexpr double kLeastShare = 0.15;
constexpr double kMostLeastMs = 15;

const char* const kAssets = "/assets";

// clang-format off
EM_JS(char*, page_query, (), {
  const text = location.search || "";
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// clang-format on

// The canvas fills the page, or has the size asked for with display=WxH.
// clang-format off
EM_JS(void, size_canvas, (int width, int height), {
  const canvas = Module.canvas;
  if (width > 0) {
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.classList.add("fixed-size");
  }
});
// clang-format on

// The time of the display refresh this call belongs to, the same for every callback of that
// refresh; the call's own time where the browser gives none.
// clang-format off
EM_JS(double, refresh_time_ms, (double now), {
  const time = document.timeline ? document.timeline.currentTime : null;
  return typeof time === "number" && time <= now ? time : now;
});
// clang-format on

// The page shows its own picture in place of the game, with a button for a new one.
// clang-format off
EM_JS(void, show_ended_page, (), {
  if (Module.kenaliEnded) Module.kenaliEnded();
});
// clang-format on

// The game cannot draw here: the page shows its failure picture in place of a black canvas.
// clang-format off
EM_JS(void, say_cannot_draw, (), {
  if (Module.kenaliCannotDraw) Module.kenaliCannotDraw();
});
// clang-format on

// One line on the console.
void say(const std::string& message) { console_log(user_message_line(message)); }

std::uint64_t seed_from_clock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                    std::chrono::system_clock::now().time_since_epoch().count());
}

// Everything one game in the page holds, alive from the first frame to the end.
struct PageGame {
  runner::Options options;
  ConsoleLines console;
  std::ostream console_stream{&console};
  std::unique_ptr<runner::JsonTrace> trace;
  std::unique_ptr<sdl::GameWindow> window;
  std::unique_ptr<headless::FamilyVoice> family;  // the site's stored recordings
  std::unique_ptr<SoundService> sound;
  std::unique_ptr<headless::FamilyRecorder> recorder;
  PageLinks links;
  std::unique_ptr<PageLanguageMemory> language_memory;  // null in a scripted run
  std::unique_ptr<PageLockMemory> lock_memory;          // null in a scripted run
  std::unique_ptr<HistoryBack> history;
  std::unique_ptr<PageBackKey> back_key;
  std::unique_ptr<PageFiles> files;  // null in a scripted run, which has every file from the start
  std::unique_ptr<window::GameLoop> loop;
  RefreshPacing pacing;
  CallInterval calls;
};

PageGame* the_game = nullptr;

void end_game(PageGame& game) {
  emscripten_cancel_main_loop();
  const bool quit = game.loop->world().quitting();
  game.console_stream.flush();
  console_log("kenali: done");
  if (!quit) return;  // the last frame stays on the screen
  // The game is over: sound and the back gesture go back to the browser.
  game.loop.reset();
  game.back_key.reset();
  game.history.reset();
  game.recorder.reset();
  game.sound.reset();
  show_ended_page();
}

void step(void* data) {
  PageGame& game = *static_cast<PageGame*>(data);
  const double start = emscripten_get_now();
  const double refresh = refresh_time_ms(start);
  const double ticks_per_ms = game.loop->ticks_per_second() / 1000.0;
  game.pacing.called_at(refresh);
  game.calls.called_at(refresh);
  const double between = game.calls.interval_ms();
  const double least_ms = between > kSlowCallsRefreshes * game.pacing.refresh_ms()
                              ? std::min(kMostLeastMs, kLeastShare * between)
                              : 0;
  game.loop->set_least_ahead(static_cast<std::uint64_t>(least_ms * ticks_per_ms));
  const Frame before = game.loop->world().frame();
  if (canvas_was_cleared()) game.loop->redraw_whole();
  game.loop->add_backs(game.history->take());
  game.loop->add_backs(game.back_key->take());
  // Frames are taken as due at the refresh's time, not at this call's, which the page's other
  // work delays by a varying amount.
  const double into_refresh = emscripten_get_now() - refresh;
  game.loop->run_frames_early(
      static_cast<std::int64_t>((game.pacing.early_ms() - into_refresh) * ticks_per_ms));
  game.loop->set_refresh(static_cast<std::uint64_t>(game.pacing.refresh_ms() * ticks_per_ms));
  const bool going = game.loop->step();
  if (game.loop->world().frame() != before) {
    // From the refresh's time too; none when the next frame is due already.
    const std::uint64_t until_next = game.loop->ticks_until_next();
    const double from_refresh =
        until_next == 0 ? 0 : until_next / ticks_per_ms + (emscripten_get_now() - refresh);
    game.pacing.frame_ran(from_refresh, 1000.0 / kFramesPerSecond);
  }
  record_step(emscripten_get_now() - start, game.loop->world().frame(), game.loop->world().screen(),
              game.loop->picture_bytes(), game.loop->sound_bytes());
  game.back_key->on_title_screen(game.loop->world().screen() == app::kFirstScreen);
  if (!going) end_game(game);
}

int start() {
  char* query_text = page_query();
  const std::string query(query_text);
  std::free(query_text);
  runner::PageRun run = runner::parse_page_query(query);
  if (!run.error.empty()) {
    say(run.error);
    return 2;
  }
  start_stats();
  auto game = std::make_unique<PageGame>();
  game->options = std::move(run.options);
  // As in a window: only an unscripted game remembers the language and the parents' lock, and
  // language= and parental-lock= win.
  if (!run.script_given) {
    game->language_memory = std::make_unique<PageLanguageMemory>();
    game->lock_memory = std::make_unique<PageLockMemory>();
    if (!game->options.language) {
      const StoredLanguage stored = read_stored_language();
      if (!stored.warning.empty()) say(stored.warning);
      game->options.language = stored.language;
    }
    if (!game->options.parental_lock) {
      const StoredLock stored = read_stored_lock();
      if (!stored.warning.empty()) say(stored.warning);
      game->options.parental_lock = stored.on;
    }
  }
  const runner::Options& options = game->options;
  if (!options.trace.empty())
    game->trace = std::make_unique<runner::JsonTrace>(game->console_stream);
  const bool fixed_size = run.display_given;
  size_canvas(fixed_size ? options.display_width : 0, fixed_size ? options.display_height : 0);
  // Before the window: a band kept for the key changes the size the window takes.
  game->back_key = std::make_unique<PageBackKey>(run.back_key);
  // A window of 1x1 asked for, so SDL always takes the canvas's size from the page's style, and
  // follows it when the page is resized or turned; made for OpenGL where the page has made its
  // WebGL context.
  // The canvas game, linked with SDL's software renderer for a browser without WebGL, draws with
  // it into pixels of its own, which SDL puts on a 2D canvas: as many as the page's own pixels,
  // since SDL's browser driver would put them in one corner of a high-density canvas.
  const bool on_2d_canvas = sdl::has_software_renderer();
  if (on_2d_canvas) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
  }
  const bool kept = !on_2d_canvas && web::keep_canvas_drawing();
  if (on_2d_canvas) web::watch_canvas_clears();
  game->window = sdl::GameWindow::open({1, 1, false, kept}, kAssets);
  if (!game->window) {
    say_cannot_draw();
    return 1;
  }
  if (kept) game->window->drawing_is_kept();
  // As in a window: a scripted run plays no recordings, so that its trace is the headless one.
  game->family = std::make_unique<headless::FamilyVoice>(
      run.script_given ? "" : kPageVoiceFolder, content::line_budget_seconds);
  game->sound =
      sdl::open_sound(kAssets, options.fail_sounds, kPageBufferSamples, game->family.get());
  // A slowed phone takes 10 ms or more to decode one sound: a screen starts without decoding
  // its own, which the loop decodes between frames or a tap decodes when it plays one.
  if (auto* mixer = dynamic_cast<sdl::MixerSound*>(game->sound.get())) mixer->set_prepare_ahead(true);
  game->recorder = std::make_unique<headless::FamilyRecorder>(
      *game->family, std::make_unique<PageMicrophone>(), runner::keep_recording, keep_page_voice);
  unlock_sound_on_first_gesture();
  game->history = std::make_unique<HistoryBack>();
  if (!run.script_given) game->files = std::make_unique<PageFiles>();
  const std::uint64_t seed = options.seed ? *options.seed : seed_from_clock();
  game->loop = std::make_unique<window::GameLoop>(
      *game->window, *game->sound, game->links, options, kAssets, std::move(run.script), seed,
      game->trace.get(), std::vector<sdl::Raster>{}, game->language_memory.get(),
      game->lock_memory.get(), game->recorder.get(), game->files.get());
  game->loop->set_ahead_slice(
      static_cast<std::uint64_t>(kAheadMs * game->loop->ticks_per_second() / 1000), true);
  the_game = game.release();
  emscripten_set_main_loop_arg(step, the_game, 0, false);
  return 0;
}

}  // namespace
}  // namespace kenali::web

int main() { return kenali::web::start(); }
