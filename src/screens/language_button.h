// The title screen's language button: it shows the language the game speaks, and a tap
// switches to the other one and greets the child in it.
#pragma once

#include <string>

#include "app/layout.h"
#include "app/screen_object.h"
#include "content/catalogue.h"
#include "core/language.h"

namespace kenali::screens {

class LanguageButton : public app::ScreenObject {
 public:
  LanguageButton() : ScreenObject("language_button", "", picture_of(Language::indonesian)) {}

  bool tappable() const override { return true; }
  void created(World& world) override { picture = picture_of(world.language()); }
  void tapped(World& world) override {
    world.switch_language(other_language(world.language()));
    picture = picture_of(world.language());
    world.play_sound(content::kGreetingSound);
  }

 private:
  static Picture picture_of(Language language) {
    return {"ui/language_" + std::string(language_code(language)), app::kLanguageButtonSize,
            app::kLanguageButtonSize};
  }
};

}  // namespace kenali::screens
