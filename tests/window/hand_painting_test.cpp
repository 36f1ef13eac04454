// Confetti painted by hand into the window: the blend is SDL's own, and a frame painted over the
// last one in parts looks exactly like the same frame painted whole.
#include "platform/sdl/hand_painting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/sdl/backdrop.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/house_banner.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/piece_blend.h"

namespace kenali::sdl {
namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The deleter is part of the pointer's type, so a surface is freed when it leaves scope. The depth
// is fixed at 32 bits, which pixels_of() relies on, so format must be a four-byte one.
Surface surface_of(int width, int height, Uint32 format) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format), SDL_FreeSurface);
}

// Callers index the result as y * width + x, which holds because SDL gives a 32-bit surface of its
// own making rows of exactly four bytes a pixel. The surface keeps ownership of the pixels.
std::uint32_t* pixels_of(SDL_Surface* surface) {
  return static_cast<std::uint32_t*>(surface->pixels);
}

// A sprite with clear, opaque and see-through pixels, as a scaled and tinted picture has.
Surface speckled_sprite(std::mt19937& random, int width, int height) {
  Surface sprite = surface_of(width, height, SDL_PIXELFORMAT_ARGB8888);
  for (int i = 0; i < width * height; ++i) {
    const std::uint32_t colour = random() & 0xFFFFFF;
    const std::uint32_t pick = random() % 4;
    // A quarter of the pixels are clear, a quarter opaque, and the rest take any alpha from 0 to
    // 255. Clear pixels keep a random colour, so a blend that let it through would show up.
    const std::uint32_t alpha = pick == 0 ? 0 : pick == 1 ? 255 : random() % 256;
    pixels_of(sprite.get())[i] = alpha << 24 | colour;
  }
  return sprite;
}

// Each round paints one sprite onto two copies of the same noise, once with blend_piece() and once
// with SDL_BlitSurface(), and compares the results. The fixed seed makes a failing round come up
// again on the next run.
TEST(HandPainting, BlendsAsSdlsBlitterDoes) {
  std::mt19937 random(7);
  constexpr int kWidth = 90, kHeight = 60;
  for (int round = 0; round < 40; ++round) {
    const Surface sprite = speckled_sprite(random, 5 + random() % 30, 5 + random() % 30);
    const Surface ours = surface_of(kWidth, kHeight, SDL_PIXELFORMAT_RGB888);
    for (int i = 0; i < kWidth * kHeight; ++i) pixels_of(ours.get())[i] = random() & 0xFFFFFF;
    const Surface sdls = surface_of(kWidth, kHeight, SDL_PIXELFORMAT_RGB888);
    std::copy(pixels_of(ours.get()), pixels_of(ours.get()) + kWidth * kHeight,
              pixels_of(sdls.get()));
    // Partly outside the clip, or the picture, now and then.
    const int left = static_cast<int>(random() % 100) - 20;
    // With left from -20 to 79, top from -20 to 49 and sprites of 5 to 34 pixels a side, a sprite
    // can hang over any edge. A left of 79 and a width of 34 reach column 113 of a picture 90
    // wide.
    const int top = static_cast<int>(random() % 70) - 20;
    // The clip starts at 19,19 at the most and so ends by 79,54, inside the 90x60 picture.
    // blend_piece() is therefore never handed a clip larger than its target.
    const SDL_Rect clip{static_cast<int>(random() % 20), static_cast<int>(random() % 20), 60, 35};

    const PieceImage image =
        make_piece_image(pixels_of(sprite.get()), sprite->w, sprite->h, sprite->pitch / 4);
    // Strides are passed in pixels, while SDL's pitch is in bytes, hence the division by 4.
    blend_piece(image, pixels_of(ours.get()), ours->pitch / 4, left, top, clip);
    SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(sdls.get(), &clip);
    // Not const: SDL_BlitSurface() writes the rectangle it really painted back into it.
    SDL_Rect where{left, top, sprite->w, sprite->h};
    ASSERT_EQ(SDL_BlitSurface(sprite.get(), nullptr, sdls.get(), &where), 0) << SDL_GetError();

    // The whole picture is compared, not just the clip, so a pixel painted outside the clip fails
    // too.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t a = pixels_of(ours.get())[y * kWidth + x] & 0xFFFFFF;
        const std::uint32_t b = pixels_of(sdls.get())[y * kWidth + x] & 0xFFFFFF;
        if (SDL_HasMMX()) {
          // SDL's blender on these processors, to the bit.
          ASSERT_EQ(a, b) << "round " << round << " at " << x << "," << y;
        } else {
          // The channels are compared one by one, since a difference of one in red is 0x10000 in
          // the packed value.
          for (int shift : {0, 8, 16}) {
            ASSERT_LE(std::abs(static_cast<int>(a >> shift & 0xFF) -
                               static_cast<int>(b >> shift & 0xFF)),
                      1)
                << "round " << round << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(HandPainting, KeepsOnlyThePixelsThatShow) {
  // A ring: clear outside and in the middle.
  std::vector<std::uint32_t> ring(12 * 10, 0);
  // Opaque pixels fill columns 3 to 9 of rows 2 to 7, less a hole at columns 5 to 7 of rows 4 and
  // 5. That gives a box of 7x6 at 3,2 and 42 - 6 = 36 pixels.
  for (int y = 2; y < 8; ++y) {
    for (int x = 3; x < 10; ++x) {
      if (y < 4 || y > 5 || x < 5 || x > 7) ring[y * 12 + x] = 0xFF102030;
    }
  }
  const PieceImage image = make_piece_image(ring.data(), 12, 10, 12);
  EXPECT_EQ(image.box.x, 3);
  EXPECT_EQ(image.box.y, 2);
  EXPECT_EQ(image.box.w, 7);
  EXPECT_EQ(image.box.h, 6);
  EXPECT_EQ(image.pixel_count, 6u * 7 - 2 * 3);
  // The four unbroken rows are one run each; the two rows through the hole are split into two.
  EXPECT_EQ(image.run_count, 4u + 2 * 2);
  const PieceImage clear = make_piece_image(std::vector<std::uint32_t>(16, 0).data(), 4, 4, 4);
  EXPECT_TRUE(clear.empty());
}

// A window on SDL's dummy video driver, with SDL's software renderer drawing into it.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<PictureCache> pictures;
  Backdrop backdrop;

  Window(int width, int height) {
    window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer) {
      pictures = std::make_unique<PictureCache>(renderer,
                                                std::string(KENALI_SOURCE_DIR) + "/assets/pictures");
    }
  }
  // Members are destroyed only after this body has run, which would be too late for the pictures
  // and the backdrop: SDL_DestroyRenderer() takes the renderer's textures with it. They are
  // emptied by hand first, then the renderer goes, then its window.
  ~Window() {
    backdrop.drop();
    pictures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  // The window's colours, without the byte a window does not show.
  std::vector<std::uint32_t> shown() const {
    // The software renderer draws into this same surface, which belongs to the window and must not
    // be freed here. Drawing still queued in the renderer is not in it yet, so flush before
    // calling shown().
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const char*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) colours.push_back(row[x] & 0xFFFFFF);
    }
    return colours;
  }
};

class HandPaintedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver while the subsystem starts, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

constexpr std::uint32_t kPartyTint[] = {0xFF5A4E, 0xFFD23F, 0x4CC34A, 0x3FA2F2};

// One piece and what each frame adds to its x and y, takes off its alpha and adds to its xscale.
struct Flying {
  Renderer::Piece piece;
  double dx, dy, fade, grow;
};

// Two windows get the same draw list in every frame. One is painted whole each time, the other
// only where the list differs from the last one, and their pixels must match after every frame, so
// an error left behind by one frame is caught at once.
TEST_F(HandPaintedWindow, PartsPaintedOverTheLastFrameLookLikeTheWholeFrame) {
  // Bars left and right: pieces flying off the canvas must not paint on them.
  constexpr int kWidth = 1400, kHeight = 800;
  Window parts(kWidth, kHeight);
  Window whole(kWidth, kHeight);
  ASSERT_TRUE(parts.renderer && whole.renderer) << SDL_GetError();
  ASSERT_TRUE(hand_paintable_window(parts.renderer)) << "the dummy window's pixels are ARGB";

  // The scale is 1, as the height fits exactly, and the 120 columns to spare make a bar of 60 on
  // each side.
  const Letterbox letterbox(kWidth, kHeight);
  const Picture background{"ui/bg_title", 1280, 800};
  const Picture button{"ui/start_button", 220, 220};
  const std::vector<Picture> kinds{
      {"ui/confetti_1", 32, 32}, {"ui/confetti_2", 24, 24}, {"ui/confetti_3", 22, 22}};
  std::mt19937 random(3);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<std::vector<Flying>> flying(kinds.size());
  for (auto& kind : flying) {
    for (int i = 0; i < 25; ++i) {
      kind.push_back({{uniform(-40, 1320), uniform(-40, 840), 1, uniform(0, 1) < 0.3 ? -1.0 : 1.0,
                       1, kPartyTint[i % 4]},
                      uniform(-12, 12), uniform(-12, 12), uniform(0, 1) < 0.3 ? 0.04 : 0,
                      uniform(0, 1) < 0.3 ? 0.05 : 0});
    }
  }
  // Where the banner stands, over the canvas's lower part.
  const std::optional<SDL_FRect> banner =
      SDL_FRect{0, kHeight - 90.0f, static_cast<float>(kWidth), 90};

  // The commands of the frame now in the parts window; empty only before the first frame.
  std::vector<DrawCommand> shown;
  for (int frame = 0; frame < 40; ++frame) {
    DrawList list(letterbox);
    list.draw(background, 640, 400, 1, 1, 1);
    // The button moves once, which composes the backdrop anew.
    list.draw(button, frame < 20 ? 640 : 700, 450, 1, 1, 1);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      // The streamers stand still for a while: a batch that stayed, partly outside the parts.
      const bool still = k == 1 && frame >= 25 && frame < 31;
      std::vector<Renderer::Piece> pieces;
      for (Flying& f : flying[k]) {
        // Standing still from frame 25 to 30 leaves the streamers as frame 24 drew them, so six
        // frames in a row bring an unchanged batch while the other kinds move around it.
        if (!still) {
          f.piece.x += f.dx;
          f.piece.y += f.dy;
          // A fade of 0.04 takes a full alpha to 0 in about 25 frames, so fully faded pieces are
          // drawn as well before the 40 are over.
          f.piece.alpha = std::max(0.0, f.piece.alpha - f.fade);
          f.piece.xscale = std::min(1.5, f.piece.xscale + f.grow);
        }
        pieces.push_back(f.piece);
      }
      list.draw_pieces(kinds[k], pieces);
    }

    paint_frame(whole.renderer, *whole.pictures, list, banner, false, &whole.backdrop);
    // With no earlier frame to compare with, the first has to be painted whole.
    if (shown.empty()) {
      paint_frame(parts.renderer, *parts.pictures, list, banner, false, &parts.backdrop);
    } else {
      const Damage damage = damage_between(shown, list.commands(), kWidth, kHeight);
      // Were everything damaged, painting in parts would be put to no test. This holds for frame
      // 20 too, where the button moves.
      ASSERT_FALSE(damage.everything) << "frame " << frame;
      paint_parts(parts.renderer, *parts.pictures, list, banner, damage, &parts.backdrop);
    }
    // SDL queues render commands, and shown() reads the surface directly, so both queues must be
    // carried out first.
    SDL_RenderFlush(parts.renderer);
    SDL_RenderFlush(whole.renderer);
    const std::vector<std::uint32_t> colours = parts.shown();
    // Compared as one truth value, so a failure does not print 1,120,000 colours a side.
    ASSERT_TRUE(colours == whole.shown()) << "frame " << frame;
    // The bars stay black above the banner, however many pieces fly off the canvas.
    for (int y = 0; y < kHeight - 90; ++y) {
      // After column 59 the loop jumps to 1340, visiting both bars and skipping the canvas between
      // them.
      for (int x = 0; x < kWidth; x = x == 59 ? kWidth - 60 : x + 1) {
        ASSERT_EQ(colours[static_cast<std::size_t>(y * kWidth + x)], 0u)
            << "frame " << frame << " at " << x << "," << y;
      }
    }
    // Taken last, because the painting and the damage above still read the list.
    shown = list.take_commands();
  }
}

}  // namespace
}  // namespace kenali::sdl
