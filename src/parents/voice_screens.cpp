// One desk object per screen drives the recorder: it starts and stops takes, follows them frame
// by frame, and shows what became of each. The buttons only ask it.
#include "parents/voice_screens.h"

#include <memory>
#include <string>
#include <utility>

#include "app/navigation_button.h"
#include "app/screen_object.h"
#include "app/screen_table.h"
#include "content/voice_lines.h"
#include "parents/parents_button.h"

namespace kenali::parents {
namespace {

// Builds the screens where a family records its own voice for the game's lines: a choice of lines,
// one screen per category, and one for the general lines. On the latter two a row's buttons pass
// their asset to the VoiceDesk, which starts the recorder and polls it in per_frame until the take
// has ended; follow then resets the row, reloads a kept sound and shows a sign. The desk finds a
// row's objects by kind and asset, not by pointer, since picking another item replaces the rows.
// It must be created before the buttons, which hold references to it.
Picture ui(std::string_view name, double width, double height) {
  return {"ui/" + std::string(name), width, height};
}

// The way up, in the top right corner: Back does the same.
constexpr double kUpSize = 120;
constexpr double kUpX = 1180;
constexpr double kUpY = 90;

// The choice of lines.
constexpr double kChoiceSize = 200;
constexpr std::array<app::Spot, 7> kChoiceSpots{
    {{250, 270}, {510, 270}, {770, 270}, {1030, 270}, {380, 530}, {640, 530}, {900, 530}}};

// A category's screen: its pictures on the left, the chosen one's lines on the right.
constexpr double kPickSize = 130;
constexpr std::array<double, 4> kPickColumns{100, 250, 400, 550};
constexpr std::array<double, 3> kPickRows{250, 420, 590};
constexpr double kPickedAlpha = 1;
constexpr double kOtherAlpha = 0.45;
constexpr app::Spot kShownSpot{960, 170};
constexpr double kShownSize = 170;

// A line's row: what the line is, record, play, back to the built-in voice.
struct RowPlaces {
  double line_x;
  double record_x;
  double play_x;
  double built_in_x;
};
constexpr RowPlaces kCategoryRow{730, 870, 1020, 1160};
constexpr std::array<double, 2> kCategoryRowYs{400, 610};
constexpr RowPlaces kGeneralRow{370, 570, 760, 930};
constexpr std::array<double, 3> kGeneralRowYs{200, 400, 600};
constexpr double kLineSize = 120;
constexpr double kRecordSize = 130;
constexpr double kPlaySize = 120;
constexpr double kBuiltInSize = 105;
constexpr double kMeterWidth = 460;
constexpr double kMeterHeight = 24;
constexpr double kMeterBelow = 82;
// A line with no recording of the family's shows its built-in button faded.
constexpr double kNotRecordedAlpha = 0.35;
// How long a sign says what became of a take.
constexpr int kSignFrames = 3 * kFramesPerSecond;

// These names serve twice, as the result in the trace and as the end of a sign's picture name:
// too_long shows ui/voice_too_long. A state that shows no sign falls to the empty default.
std::string_view outcome_name(VoiceRecorder::State state) {
  switch (state) {
    case VoiceRecorder::State::kept:
      return "kept";
    case VoiceRecorder::State::too_long:
      return "too_long";
    case VoiceRecorder::State::silent:
      return "silent";
    case VoiceRecorder::State::no_microphone:
      return "no_microphone";
    case VoiceRecorder::State::failed:
      return "failed";
    default:
      return "";
  }
}

std::string named(std::string_view kind, std::string_view asset) {
  return std::string(kind) + ":" + std::string(asset);
}

class Plain final : public app::ScreenObject {
 public:
  Plain(std::string_view kind, std::string_view key, Picture picture)
      : ScreenObject(kind, key, std::move(picture)) {}
};

// Drives the takes of its screen, one at a time.
class VoiceDesk final : public app::ScreenObject {
 public:
  VoiceDesk() : ScreenObject("voice_desk", "", {}) {}
  // Leaving the screen in the middle of a take throws it away.
  ~VoiceDesk() override {
    // A destructor gets no World, hence the stored recorder_, which must outlive the desk. A take
    // that has ended left active_ empty and is not cancelled.
    if (busy() && recorder_) recorder_->cancel();
  }

  bool busy() const { return !active_.empty(); }

  void record_tapped(World& world, std::string_view asset) {
    if (active_ == asset) {
      // The stop is only asked for here. active_ stays set, and the button keeps its stop picture,
      // until a later poll reports how the take ended.
      if (VoiceRecorder* recorder = world.voice_recorder()) recorder->stop();
      return;
    }
    if (busy()) return;
    VoiceRecorder* recorder = world.voice_recorder();
    if (!recorder) {
      show_outcome(world, asset, VoiceRecorder::State::no_microphone);
      return;
    }
    // The game's own voice would be heard in the take.
    world.stop_all_sounds();
    active_ = std::string(asset);
    // Kept for the whole take, so that follow reloads the sound in the language it was recorded
    // in, whatever language the world has by then.
    language_ = world.language();
    frames_ = 0;
    budget_frames_ = static_cast<int>(content::line_budget_seconds(asset) * kFramesPerSecond);
    recorder_ = recorder;
    recorder->start(language_, asset, content::line_budget_seconds(asset));
    world.trace("voice", {{"asset", active_}, {"result", std::string("recording")}});
    set_recording_look(world, true);
  }

  void play_tapped(World& world, std::string_view asset) {
    if (!busy()) world.play_sound(asset);
  }

  void built_in_tapped(World& world, std::string_view asset) {
    VoiceRecorder* recorder = world.voice_recorder();
    if (busy() || !recorder) return;
    // Forgetting comes before the reload, which could otherwise still find the family's recording.
    // During a take neither is done.
    recorder->forget(world.language(), asset);
    world.sound().reload(world.language(), asset);
    world.trace("voice", {{"asset", std::string(asset)}, {"result", std::string("built_in")}});
  }

  // A take still going when the screen changes, or another line is chosen, ends as a stop.
  void finish_now(World& world) {
    if (!busy()) return;
    VoiceRecorder* recorder = world.voice_recorder();
    recorder->stop();
    // Polled at once, not at the next frame, because PickButton removes this row straight after.
    // Should the recorder still be asking or listening, follow changes nothing and per_frame goes
    // on with the take.
    follow(world, recorder->poll());
  }

 protected:
  void per_frame(World& world) override {
    // Stands before the busy test so that an earlier sign also runs out while a new take is going.
    // The count stops at 0, so the sign is hidden once.
    if (sign_frames_ > 0 && --sign_frames_ == 0) show_sign(world, sign_asset_, false);
    if (!busy()) return;
    VoiceRecorder* recorder = world.voice_recorder();
    const VoiceRecorder::State state = recorder->poll();
    follow(world, state);
    // The meter fills over the line's budget once the microphone listens (not while the
    // browser asks for leave); the voice's own start is the recorder's to find.
    if (state != VoiceRecorder::State::listening) return;
    if (Instance* meter = world.find(named("voice_meter", active_))) {
      ++frames_;
      const double share = std::min(1.0, static_cast<double>(frames_) / budget_frames_);
      meter->xscale = share;
      // Scaling works about the middle, so the bar is moved left by half of what is missing to
      // keep its left end still. At 30 of 120 frames the share is 0.25: a bar 115 wide, moved by
      // -172.5, still begins 230 left of the middle.
      meter->offset_x = -kMeterWidth * (1 - share) / 2;
    }
  }

 private:
  void follow(World& world, VoiceRecorder::State state) {
    if (state == VoiceRecorder::State::asking || state == VoiceRecorder::State::listening ||
        !busy()) {
      return;
    }
    // Emptying active_ ends the busy state, so another call for the same take returns above. The
    // asset is kept apart because the steps below still need it.
    const std::string asset = std::exchange(active_, "");
    set_recording_look(world, false, asset);
    // Idle leaves no outcome to tell: the row looks ready again, with no sign and no trace.
    if (state == VoiceRecorder::State::idle) return;
    // The new take plays from now on, in every mode.
    if (state == VoiceRecorder::State::kept) world.sound().reload(language_, asset);
    show_outcome(world, asset, state);
  }

  void show_outcome(World& world, std::string_view asset, VoiceRecorder::State state) {
    world.trace("voice", {{"asset", std::string(asset)}, {"result", std::string(outcome_name(state))}});
    // Only one sign is remembered in sign_asset_, so the former one must go before its name is
    // overwritten, or the countdown would no longer reach it.
    show_sign(world, sign_asset_, false);
    Instance* sign = world.find(named("voice_sign", asset));
    if (!sign) return;
    sign->picture.name = "ui/voice_" + std::string(outcome_name(state));
    show_sign(world, asset, true);
    sign_asset_ = std::string(asset);
    sign_frames_ = kSignFrames;
  }

  // The sign stands in the place of the line's own picture.
  static void show_sign(World& world, std::string_view asset, bool on) {
    // The two share one place and change alpha together, so one shows while the other hides.
    // Either may be gone with its row, and is then passed over.
    if (Instance* sign = world.find(named("voice_sign", asset))) sign->alpha = on ? 1 : 0;
    if (Instance* line = world.find(named("voice_line", asset))) line->alpha = on ? 0 : 1;
  }

  void set_recording_look(World& world, bool on, std::string_view asset = {}) {
    // Switching on reads active_; switching off needs the asset handed in, because follow has
    // emptied active_ by then.
    const std::string which = on ? active_ : std::string(asset);
    if (Instance* button = world.find(named("voice_record", which))) {
      button->picture.name = on ? "ui/voice_stop" : "ui/voice_record";
    }
    if (Instance* meter = world.find(named("voice_meter", which))) {
      meter->alpha = on ? 1 : 0;
      meter->xscale = 0;
    }
  }

  std::string active_;  // the line being recorded; empty: none
  VoiceRecorder* recorder_ = nullptr;
  Language language_ = Language::indonesian;
  int frames_ = 0;
  int budget_frames_ = 1;
  std::string sign_asset_;
  int sign_frames_ = 0;
};

// A row's button: its key is the asset of its line, which a tap hands to the desk. The desk must
// outlive it.
class LineButton : public app::ScreenObject {
 public:
  LineButton(std::string_view kind, std::string_view asset, Picture picture, VoiceDesk& desk)
      : ScreenObject(kind, asset, std::move(picture)), desk_(desk) {}
  bool tappable() const override { return true; }

 protected:
  VoiceDesk& desk_;
};

class RecordButton final : public LineButton {
 public:
  RecordButton(std::string_view asset, VoiceDesk& desk)
      : LineButton("voice_record", asset, ui("voice_record", kRecordSize, kRecordSize), desk) {}
  void tapped(World& world) override { desk_.record_tapped(world, key()); }
};

class PlayButton final : public LineButton {
 public:
  PlayButton(std::string_view asset, VoiceDesk& desk)
      : LineButton("voice_play", asset, ui("voice_play", kPlaySize, kPlaySize), desk) {}
  void tapped(World& world) override { desk_.play_tapped(world, key()); }
};

// Faded while the line has no recording of the family's.
class BuiltInButton final : public LineButton {
 public:
  BuiltInButton(std::string_view asset, VoiceDesk& desk)
      : LineButton("voice_builtin", asset, ui("voice_builtin", kBuiltInSize, kBuiltInSize),
                   desk) {}
  void created(World& world) override { show(world); }
  void tapped(World& world) override {
    desk_.built_in_tapped(world, key());
    show(world);
  }

 protected:
  // Asked anew each frame, so the button brightens after a kept take without the desk telling it,
  // and follows a change of language.
  void per_frame(World& world) override { show(world); }

 private:
  void show(World& world) {
    VoiceRecorder* recorder = world.voice_recorder();
    alpha = recorder && recorder->recorded(world.language(), key()) ? 1 : kNotRecordedAlpha;
  }
};

// Sets out one line's objects, all under the same asset. An asset must therefore have only one row
// on a screen, or the desk's lookups could meet the wrong one. Sign and meter start hidden until
// the desk shows them.
void place_row(World& world, VoiceDesk& desk, std::string_view asset, Picture line,
               const RowPlaces& at, double y) {
  world.create(std::make_unique<Plain>("voice_line", asset, std::move(line)), at.line_x, y);
  world.create(std::make_unique<RecordButton>(asset, desk), at.record_x, y);
  world.create(std::make_unique<PlayButton>(asset, desk), at.play_x, y);
  world.create(std::make_unique<BuiltInButton>(asset, desk), at.built_in_x, y);
  // Over the line's own picture, while it says what became of a take.
  Instance& sign = world.create(
      std::make_unique<Plain>("voice_sign", asset, ui("voice_kept", kLineSize, kLineSize)),
      at.line_x, y);
  sign.alpha = 0;
  Instance& meter = world.create(
      std::make_unique<Plain>("voice_meter", asset, ui("voice_meter", kMeterWidth, kMeterHeight)),
      (at.line_x + at.built_in_x) / 2, y + kMeterBelow);
  meter.alpha = 0;
  meter.xscale = 0;
}

void place_top(World& world, std::string_view up_to) {
  world.set_background(ui("bg_parents", kCanvasWidth, kCanvasHeight));
  place_parents_badge(world);
  world.create(std::make_unique<app::NavigationButton>("voice_up", "",
                                                       ui("voice_up", kUpSize, kUpSize), up_to),
               kUpX, kUpY);
}

// A category's picture to choose: the chosen one stands out, and its lines are shown.
class PickButton;
void show_lines_of(World& world, VoiceDesk& desk, const content::Item& item);

class PickButton final : public app::ScreenObject {
 public:
  PickButton(const content::Item& item, VoiceDesk& desk)
      : ScreenObject("voice_item", item.key,
                     {"items/" + std::string(item.key), kPickSize, kPickSize}),
        item_(item),
        desk_(desk) {}
  bool tappable() const override { return true; }
  void tapped(World& world) override {
    // Comes first, while the old row is still there: follow needs its objects to reset the look
    // and show the sign, and show_lines_of removes them.
    desk_.finish_now(world);
    show_lines_of(world, desk_, item_);
  }

 private:
  const content::Item& item_;
  VoiceDesk& desk_;
};

// Replaces the shown picture and both rows, and leaves the desk, the pick buttons and the way up
// in place. Picking the same item again builds its rows anew.
void show_lines_of(World& world, VoiceDesk& desk, const content::Item& item) {
  for (const auto& instance : world.instances()) {
    if (instance->removed()) continue;
    const std::string_view kind = instance->kind();
    if (kind == "voice_item") {
      instance->alpha = instance->key() == item.key ? kPickedAlpha : kOtherAlpha;
    } else if (kind == "voice_line" || kind == "voice_record" || kind == "voice_play" ||
               kind == "voice_builtin" || kind == "voice_sign" || kind == "voice_meter" ||
               kind == "voice_shown") {
      // A kind that place_row gains must be added to this test, or the old row's object would stay
      // under the new one.
      world.remove(*instance, "screen");
    }
  }
  world.create(std::make_unique<Plain>("voice_shown", "",
                                       Picture{"items/" + std::string(item.key), kShownSize,
                                               kShownSize}),
               kShownSpot.x, kShownSpot.y);
  place_row(world, desk, item.key, ui("voice_line_name", kLineSize, kLineSize), kCategoryRow,
            kCategoryRowYs[0]);
  place_row(world, desk, item.question_sound, ui("voice_line_question", kLineSize, kLineSize),
            kCategoryRow, kCategoryRowYs[1]);
}

}  // namespace

void build_voice_choice(World& world) {
  place_top(world, app::kParentsCorner);
  const auto categories = content::categories();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const content::Category& c = categories[i];
    // One index picks category, screen and place, so kVoiceCategoryScreens must keep the order of
    // categories(), and a seventh category would land on the general button's place.
    world.create(
        std::make_unique<app::NavigationButton>(
            "voice_category", c.key, ui("category_" + std::string(c.key), kChoiceSize, kChoiceSize),
            app::kVoiceCategoryScreens[i]),
        kChoiceSpots[i].x, kChoiceSpots[i].y);
  }
  world.create(std::make_unique<app::NavigationButton>(
                   "voice_general", "", ui("voice_general", kChoiceSize, kChoiceSize),
                   app::kVoiceGeneralScreen),
               kChoiceSpots[6].x, kChoiceSpots[6].y);
}

void build_voice_category(World& world, const content::Category& category) {
  place_top(world, app::kVoiceScreen);
  auto& desk = static_cast<VoiceDesk&>(world.create(std::make_unique<VoiceDesk>(), 0, 0));
  for (std::size_t i = 0; i < category.items.size(); ++i) {
    // Four to a row: index 6 gives column 2 and row 1, at 400, 420. A twelfth item fills the grid.
    world.create(std::make_unique<PickButton>(category.items[i], desk), kPickColumns[i % 4],
                 kPickRows[i / 4]);
  }
  // The screen opens with the first item picked, so the category must have at least one.
  show_lines_of(world, desk, category.items[0]);
}

void build_voice_general(World& world) {
  place_top(world, app::kVoiceScreen);
  auto& desk = static_cast<VoiceDesk&>(world.create(std::make_unique<VoiceDesk>(), 0, 0));
  // Matched to kGeneralLines by index, so the order here must be the same, and a fourth line would
  // need a picture and a row height too. The flag is that of the language in force as the screen
  // is built.
  const std::array<Picture, 3> pictures{
      ui("voice_line_benar", kLineSize, kLineSize), ui("voice_line_salah", kLineSize, kLineSize),
      ui("language_" + std::string(language_code(world.language())), kLineSize, kLineSize)};
  for (std::size_t i = 0; i < content::kGeneralLines.size(); ++i) {
    place_row(world, desk, content::kGeneralLines[i], pictures[i], kGeneralRow, kGeneralRowYs[i]);
  }
}

}  // namespace kenali::parents
