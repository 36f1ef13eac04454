// The corner's buttons: each shows the setting in force and changes it when tapped.
#include "parents/corner.h"

#include <memory>
#include <string>

#include "app/navigation_button.h"
#include "app/screen_object.h"
#include "app/screen_table.h"
#include "content/catalogue.h"
#include "parents/parents_button.h"

namespace kenali::parents {
namespace {

constexpr double kRowY = 300;
constexpr double kFlagSize = 190;
constexpr double kIdFlagX = 230;
constexpr double kEnFlagX = 450;
constexpr double kLockX = 790;
constexpr double kLockWidth = 200;
constexpr double kLockHeight = 250;
constexpr double kVoiceX = 1080;
constexpr double kVoiceSize = 210;
constexpr double kHomeX = 640;
constexpr double kHomeY = 580;
constexpr double kHomeSize = 150;
// The flag of the language not spoken stands back.
constexpr double kOtherFlagScale = 0.78;
constexpr double kOtherFlagAlpha = 0.5;

// One of the two flags: the one of the language spoken stands out; a tap on the other switches
// to it and says hello in it.
class LanguageFlag final : public app::ScreenObject {
 public:
  explicit LanguageFlag(Language language)
      : ScreenObject("corner_language", language_code(language),
                     {"ui/language_" + std::string(language_code(language)), kFlagSize,
                      kFlagSize}),
        language_(language) {}
  bool tappable() const override { return true; }
  void created(World& world) override { show(world); }
  void tapped(World& world) override {
    if (world.language() != language_) world.switch_language(language_);
    world.play_sound(content::kGreetingSound);
  }

 protected:
  void per_frame(World& world) override { show(world); }

 private:
  void show(const World& world) {
    const bool spoken = world.language() == language_;
    xscale = yscale = spoken ? 1.0 : kOtherFlagScale;
    alpha = spoken ? 1.0 : kOtherFlagAlpha;
  }
  Language language_;
};

// The parents' lock: a closed padlock with its switch on, or an open one with it off.
class LockSwitch final : public app::ScreenObject {
 public:
  explicit LockSwitch(app::GrownUps& grown_ups)
      : ScreenObject("lock_switch", "", picture_of(grown_ups.store_lock())),
        grown_ups_(grown_ups) {}
  bool tappable() const override { return true; }
  void tapped(World& world) override {
    grown_ups_.set_store_lock(world, !grown_ups_.store_lock());
    picture = picture_of(grown_ups_.store_lock());
  }

 private:
  static Picture picture_of(bool on) {
    return {on ? "ui/corner_lock_on" : "ui/corner_lock_off", kLockWidth, kLockHeight};
  }
  app::GrownUps& grown_ups_;
};

}  // namespace

void build_corner(World& world, app::GrownUps& grown_ups) {
  world.set_background({"ui/bg_parents", kCanvasWidth, kCanvasHeight});
  place_parents_badge(world);
  world.create(std::make_unique<LanguageFlag>(Language::indonesian), kIdFlagX, kRowY);
  world.create(std::make_unique<LanguageFlag>(Language::english), kEnFlagX, kRowY);
  world.create(std::make_unique<LockSwitch>(grown_ups), kLockX, kRowY);
  // The family's voice has a screen of its own, where the game has one.
  if (app::find_screen(app::kVoiceScreen)) {
    world.create(std::make_unique<app::NavigationButton>(
                     "voice_button", "", Picture{"ui/voice_button", kVoiceSize, kVoiceSize},
                     app::kVoiceScreen),
                 kVoiceX, kRowY);
  }
  world.create(
      std::make_unique<app::NavigationButton>(
          "home_button", "", Picture{"ui/home_button", kHomeSize, kHomeSize}, app::kFirstScreen),
      kHomeX, kHomeY);
}

}  // namespace kenali::parents
