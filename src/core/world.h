// The deterministic core: the current screen, its instances, the globals, and the frame loop.
//
// One frame, always in this order:
//   1. The frame counter advances; the sound clock follows; sounds that ran out are reported.
//   2. Timers: every instance's timer counts down; those reaching zero fire, oldest instance first.
//   3. Per-frame handlers run, oldest first. A Back press of this frame is visible to them.
//      Then the confetti that is fading fades, and the pieces faded out leave the table.
//   4. Pointer input of this frame, in order: a press goes to the topmost tappable picture under
//      it; a move off that picture, a release or the next press lets the picture go.
//   5. Motion, oldest first: gravity joins the instance's velocity, it moves, and if it now lies
//      entirely outside the screen's area it gets its outside-the-screen notice. Then the
//      confetti table moves, and the pieces now outside leave it.
//   6. Removed instances are dropped; drawn scale and opacity changes are traced.
// A handler that asks for another screen (or to quit) finishes; then nothing more of the old
// screen runs in that frame. The old screen's instances and timers are discarded, and the new
// screen's instances are created, their creation handlers running, before its first frame.
// Presses and Back presses are held back (traced as ignored) while a hold sound plays.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/instance.h"
#include "core/particles.h"
#include "core/renderer.h"
#include "core/services.h"
#include "core/trace.h"

namespace kenali {

class World;

// The game's screens, as the core sees them.
class ScreenSet {
 public:
  virtual ~ScreenSet() = default;
  virtual bool has(std::string_view screen) const = 0;
  // Creates the screen's instances (and runs its creation steps) in world.
  virtual void populate(World& world, std::string_view screen) const = 0;
};

struct Services {
  SoundService& sound;
  AddressOpener& addresses;
  BannerService& banner;
  RandomSource& random;
  TraceSink* trace = nullptr;                 // may be null
  LanguageMemory* language_memory = nullptr;  // null: a switch lasts for this run only
  LockMemory* lock_memory = nullptr;          // null: the lock's setting lasts for this run only
  VoiceRecorder* voice_recorder = nullptr;    // null: nothing can be recorded
};

struct ScreenArea {
  double width = kCanvasWidth;
  double height = kCanvasHeight;
};

class World {
 public:
  World(const ScreenSet& screens, Services services, ScreenArea area = {});
  ~World();

  // Opens the first screen; its instances exist before frame 1. Extra fields go on its event.
  void start(std::string_view first_screen, std::vector<TraceField> start_fields = {});

  // Input for the coming frame, delivered in the order given. One finger at a time: press is
  // the finger (or mouse button) coming down at x, y; move, the finger that is down moving to
  // x, y; release, the finger lifting. A tap is a press and a release.
  void press(double x, double y);
  void move(double x, double y);
  void release();
  void press_back();

  void step();
  bool quitting() const { return quit_; }
  // Quits from outside the frame loop (the window was closed).
  void shut_down();

  Frame frame() const { return frame_; }
  const std::string& screen() const { return screen_; }
  const std::vector<std::unique_ptr<Instance>>& instances() const { return instances_; }
  // Instances and confetti pieces alike.
  std::size_t live_instances() const;
  const ParticleTable& particles() const { return particles_; }
  // The live instance with that name ("kind" or "kind:key"), or nullptr.
  Instance* find(std::string_view name) const;
  // The topmost tappable picture at x, y, the one a press there would land on; or nullptr.
  Instance* tappable_at(double x, double y) const;
  void draw(Renderer& renderer) const;
  const Picture& background() const { return background_; }

  // For handlers.
  void go_to(std::string_view screen);
  void quit();
  bool back_pressed() const { return back_this_frame_; }
  Instance& create(std::unique_ptr<Instance> instance, double x, double y);
  void remove(Instance& instance, std::string_view reason);
  // Pieces of confetti thrown from x, y, each at its speed (pixels per frame) in its direction
  // (degrees), in that order.
  void launch(const ParticleRule& rule, double x, double y, std::span<const double> speeds,
              std::span<const double> directions);
  void set_background(Picture picture) { background_ = picture; }

  std::int64_t time() const { return time_; }
  void reset_time() { set_time(0); }
  void advance_time() { set_time(time_ + 1); }
  int score() const { return score_; }
  void set_score(int value);

  bool play_sound(std::string_view asset);
  bool sound_playing(std::string_view asset);
  void stop_all_sounds();
  void open_address(std::string_view address);
  void banner_enable(double x, double y, int index);
  void banner_move(double x, double y, int index);
  BannerService& banner() { return services_.banner; }
  RandomSource& random() { return services_.random; }
  SoundService& sound() { return services_.sound; }
  VoiceRecorder* voice_recorder() { return services_.voice_recorder; }
  const ScreenArea& area() const { return area_; }

  // Until asset stops playing, presses and Back presses are ignored.
  void hold_input_while_playing(std::string_view asset);
  bool input_held();

  void trace(std::string_view event, std::vector<TraceField> fields = {});

  Language language() const { return language_; }
  // The language the game speaks from now on (the run's own, before start()).
  void set_language(Language language);
  // A player's switch: also traced and remembered.
  void switch_language(Language language);
  // A grown-up turned the parents' lock on the store links on or off: traced and remembered.
  void remember_lock(bool on);

 private:
  bool leaving() const { return !pending_screen_.empty() || quit_; }
  void set_time(std::int64_t value);
  void run_timers();
  void run_frame_handlers();
  void deliver_pointer();
  void let_go_held();
  void run_motion();
  void finish_frame();
  void trace_removals(std::vector<ParticleRemoval>& removed, std::string_view reason);
  void change_screen(std::vector<TraceField> extra_fields = {});

  struct PointerInput {
    enum class Kind { press, move, release };
    Kind kind;
    double x;
    double y;
  };

  const ScreenSet& screens_;
  Services services_;
  ScreenArea area_;
  std::vector<std::unique_ptr<Instance>> instances_;
  ParticleTable particles_;
  std::vector<ParticleRemoval> particles_removed_;
  std::vector<PointerInput> pointer_;
  Instance* held_ = nullptr;  // the picture the finger that is down pressed, if any
  std::string screen_;
  std::string pending_screen_;
  std::string hold_sound_;
  Picture background_;
  Frame frame_ = 0;
  std::int64_t time_ = 0;
  int score_ = 0;
  Language language_ = Language::indonesian;
  int next_id_ = 1;
  std::size_t removed_count_ = 0;
  bool back_queued_ = false;
  bool back_this_frame_ = false;
  bool quit_ = false;
  bool quit_traced_ = false;
  bool populating_ = false;
};

}  // namespace kenali
