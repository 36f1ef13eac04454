// Window events into the game's input.
#include "platform/sdl/window_input.h"

#include <gtest/gtest.h>

#include "platform/sdl/house_banner.h"

namespace kenali::sdl {
namespace {

// Feeds hand-built SDL events to a WindowInput and checks what take() gives back: pointer events
// in canvas points, back presses, and the close and redraw flags. The builders zero an event and
// fill in the fields a test needs. Taking empties the gathered presses but does not forget a
// finger still down, so some tests take halfway through a gesture.
SDL_Event mouse_press(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = button;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Motion and button events keep their position in different members of the SDL_Event union, so the
// type decides which one is filled.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event = mouse_press(x, y, SDL_BUTTON_LEFT, which);
    // Set after the copy, because mouse_press always makes a button-down event and this may be a
    // release.
    event.type = type;
  }
  return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not in window units as for the
// mouse. The default device differs from SDL_MOUSE_TOUCHID, so the event counts as a real touch.
SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 0, SDL_TouchID device = 1) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event finger_press(float x, float y, SDL_TouchID device = 1) {
  return finger(SDL_FINGERDOWN, x, y, 0, device);
}

SDL_Event key(SDL_Keycode code, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// Window events share one type; what happened is in the window.event field.
SDL_Event window_event(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// A portrait window on a display of two pixels per window unit: canvas 800x500 points high.
const WindowSize kPortrait{400, 640, 800, 1280};

// The 1280x800 canvas is drawn at 0.625 pixels a point, 500 pixels high, with (1280 - 500) / 2 =
// 390 pixels above it. The centre press is at pixel (400, 640), giving 400 / 0.625 = 640 and (640
// - 390) / 0.625 = 400.
TEST(WindowInput, MousePressesAndTouchesLandOnTheCanvas) {
  WindowInput input;
  input.handle(mouse_press(200, 320), kPortrait, nullptr);              // the window's centre
  input.handle(finger_press(0.0f, 390.0f / 1280), kPortrait, nullptr);  // the canvas corner
  const GatheredInput got = input.take();
  ASSERT_EQ(got.pointer.size(), 2u);
  EXPECT_DOUBLE_EQ(got.pointer[0].at.x, 640);
  EXPECT_DOUBLE_EQ(got.pointer[0].at.y, 400);
  // A tolerance is needed here because the finger's position went through a float fraction.
  EXPECT_NEAR(got.pointer[1].at.x, 0, 1e-3);
  EXPECT_NEAR(got.pointer[1].at.y, 0, 1e-3);
  EXPECT_TRUE(input.take().pointer.empty()) << "each press is delivered once";
}

// SDL can make mouse events from touches and touches from the mouse, marked by these special ids.
// Counting them would deliver one physical press twice.
TEST(WindowInput, OnlyRealLeftPressesCount) {
  WindowInput input;
  input.handle(mouse_press(10, 10, SDL_BUTTON_RIGHT), kPortrait, nullptr);
  input.handle(mouse_press(10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kPortrait, nullptr);
  input.handle(finger_press(0.5f, 0.5f, SDL_MOUSE_TOUCHID), kPortrait, nullptr);
  EXPECT_TRUE(input.take().pointer.empty());
}

using Kind = PointerEvent::Kind;

std::vector<Kind> kinds(const GatheredInput& got) {
  std::vector<Kind> seen;
  for (const PointerEvent& event : got.pointer) seen.push_back(event.kind);
  return seen;
}

TEST(WindowInput, TheMouseButtonPressesMovesWhileDownAndLifts) {
  WindowInput input;
  input.handle(mouse(SDL_MOUSEMOTION, 50, 50), kPortrait, nullptr);  // button up: no move
  input.handle(mouse(SDL_MOUSEBUTTONDOWN, 200, 320), kPortrait, nullptr);
  input.handle(mouse(SDL_MOUSEMOTION, 210, 320), kPortrait, nullptr);
  input.handle(mouse(SDL_MOUSEMOTION, 220, 320), kPortrait, nullptr);  // a run of moves: its last
  input.handle(mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID), kPortrait, nullptr);
  input.handle(mouse(SDL_MOUSEBUTTONUP, 220, 320), kPortrait, nullptr);
  input.handle(mouse(SDL_MOUSEBUTTONUP, 220, 320), kPortrait, nullptr);  // already up
  const GatheredInput got = input.take();
  EXPECT_EQ(kinds(got), (std::vector<Kind>{Kind::press, Kind::move, Kind::release}));
  // The last move is 20 units right of the centre: 40 pixels, or 64 points, so 704.
  EXPECT_DOUBLE_EQ(got.pointer[1].at.x, 640 + 20 * 2 / 0.625);
}

TEST(WindowInput, AFingerIsFollowedUntilItLiftsAndOtherFingersAreNotIt) {
  WindowInput input;
  input.handle(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), kPortrait, nullptr);
  input.handle(finger(SDL_FINGERMOTION, 0.6f, 0.5f, 2), kPortrait, nullptr);  // not the one down
  input.handle(finger(SDL_FINGERUP, 0.6f, 0.5f, 2), kPortrait, nullptr);
  input.handle(finger(SDL_FINGERMOTION, 0.7f, 0.5f, 1), kPortrait, nullptr);
  // Finger 1 is still down after this take, which the next steps rely on.
  EXPECT_EQ(kinds(input.take()), (std::vector<Kind>{Kind::press, Kind::move}));
  // A new finger takes over although finger 1 never lifted; finger 1's later lift then gives no
  // release.
  input.handle(finger(SDL_FINGERDOWN, 0.2f, 0.5f, 3), kPortrait, nullptr);  // now this one
  input.handle(finger(SDL_FINGERUP, 0.7f, 0.5f, 1), kPortrait, nullptr);
  input.handle(finger(SDL_FINGERUP, 0.2f, 0.5f, 3), kPortrait, nullptr);
  EXPECT_EQ(kinds(input.take()), (std::vector<Kind>{Kind::press, Kind::release}));
  input.handle(finger(SDL_FINGERDOWN, 0.2f, 0.5f, 4), kPortrait, nullptr);
  // No finger-up event is sent here, so the release comes from the focus loss alone.
  input.handle(window_event(SDL_WINDOWEVENT_FOCUS_LOST), kPortrait, nullptr);
  EXPECT_EQ(kinds(input.take()), (std::vector<Kind>{Kind::press, Kind::release}))
      << "a finger is lifted when the window loses the focus";
}

TEST(WindowInput, BackIsBackspaceEscapeOrTheDeviceBackKeyOncePerPress) {
  const struct {
    SDL_Keycode code;
    int backs;  // for a press and two repeats of it
  } cases[] = {{SDLK_BACKSPACE, 1}, {SDLK_ESCAPE, 1}, {SDLK_AC_BACK, 1},
               {SDLK_DELETE, 0},    {SDLK_LEFT, 0},   {SDLK_q, 0}};
  for (const auto& c : cases) {
    // A fresh input for each key keeps the counts apart.
    WindowInput input;
    input.handle(key(c.code), kPortrait, nullptr);
    input.handle(key(c.code, true), kPortrait, nullptr);
    input.handle(key(c.code, true), kPortrait, nullptr);
    EXPECT_EQ(input.take().backs, c.backs) << SDL_GetKeyName(c.code);
  }
  WindowInput input;
  for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_ESCAPE}) {
    input.handle(key(code), kPortrait, nullptr);
  }
  EXPECT_EQ(input.take().backs, 3) << "each new press counts";
}

TEST(WindowInput, ClosingAndRedrawing) {
  WindowInput input;
  input.handle(window_event(SDL_WINDOWEVENT_EXPOSED), kPortrait, nullptr);
  GatheredInput got = input.take();
  EXPECT_TRUE(got.redraw);
  EXPECT_FALSE(got.close);
  input.handle(window_event(SDL_WINDOWEVENT_CLOSE), kPortrait, nullptr);
  EXPECT_TRUE(input.take().close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.handle(quit, kPortrait, nullptr);
  EXPECT_TRUE(input.take().close);
}

// The banner is moved to the bottom edge, its top at pixel 1136. A press at 635 units is pixel
// 1270, inside it; 560 units is pixel 1120, above it.
TEST(WindowInput, PressesOnTheBannerAreSwallowed) {
  HouseBanner banner(kPortrait.pixel_width, kPortrait.pixel_height);
  banner.enable(0, 0, 0);
  banner.move(0, banner.layer_height() - banner.display_height(0), 0);
  WindowInput input;
  input.handle(mouse_press(200, 635), kPortrait, &banner);  // on the banner, 10 pixels up
  input.handle(mouse_press(200, 560), kPortrait, &banner);  // just above it (1120 < 1136)
  const GatheredInput got = input.take();
  ASSERT_EQ(got.pointer.size(), 1u);
  // This gives 1168, below the canvas's 800 points: a press outside the canvas is still delivered,
  // with its position not clamped.
  EXPECT_NEAR(got.pointer[0].at.y, (1120 - 390) / 0.625, 1e-9);
}

}  // namespace
}  // namespace kenali::sdl
