// What must be painted again between two frames.
#include "platform/sdl/damage.h"

#include <gtest/gtest.h>

namespace kenali::sdl {
namespace {

// A square picture drawn at its texture's own size, so size sets both the texture and the box on
// screen.
DrawCommand picture(const char* name, float x, float y, float size = 20, Uint8 alpha = 255) {
  DrawCommand command;
  command.picture = name;
  command.texture_width = static_cast<int>(size);
  command.texture_height = static_cast<int>(size);
  command.where = {x, y, size, size};
  command.alpha = alpha;
  return command;
}

// Whether the parts cover the box of a picture entirely.
bool covered(const Damage& damage, const SDL_FRect& box) {
  // Looks at every whole pixel the box touches: from 10.5 with a width of 20 that is 10 to 30. A
  // pixel may lie in any part, so a box split between several parts still counts as covered.
  for (int y = static_cast<int>(box.y); y < box.y + box.h; ++y) {
    for (int x = static_cast<int>(box.x); x < box.x + box.w; ++x) {
      bool inside = false;
      for (const SDL_Rect& part : damage.parts) {
        inside =
            inside || (x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h);
      }
      if (!inside) return false;
    }
  }
  return true;
}

// A plain sum of the parts, so pixels shared by two of them would count twice.
long long area(const Damage& damage) {
  long long sum = 0;
  for (const SDL_Rect& part : damage.parts) sum += static_cast<long long>(part.w) * part.h;
  return sum;
}

// A square of 1280 covers the whole 1280 by 800 window. Most frames below begin with it,
// unchanged, so it must not cause damage by itself.
const DrawCommand kBackground = picture("ui/bg", 0, 0, 1280);

TEST(Damage, NothingWhenNothingChanged) {
  const std::vector<DrawCommand> frame{kBackground, picture("a", 100, 100)};
  const Damage damage = damage_between(frame, frame, 1280, 800);
  EXPECT_FALSE(damage.everything);
  EXPECT_TRUE(damage.parts.empty());
}

TEST(Damage, AMovedPictureDamagesWhereItWasAndWhereItIs) {
  const DrawCommand before = picture("a", 100, 100);
  const DrawCommand after = picture("a", 300, 250);
  const Damage damage = damage_between({kBackground, before}, {kBackground, after}, 1280, 800);
  ASSERT_FALSE(damage.everything);
  EXPECT_TRUE(covered(damage, before.where));
  EXPECT_TRUE(covered(damage, after.where));
  // The limit is 20480 pixels, while the two boxes have 800 together. That leaves room for
  // rounding up to larger parts but not for one box around both places.
  EXPECT_LT(area(damage), 1280 * 800 / 50) << "and little else";
}

TEST(Damage, AppearingFadingAndVanishingPicturesAreDamaged) {
  const DrawCommand stays = picture("a", 600, 300);
  const DrawCommand goes = picture("b", 40, 40);
  const DrawCommand fades = picture("c", 900, 600, 20, 255);
  const DrawCommand comes = picture("d", 1200, 700);
  DrawCommand faded = fades;
  // Only the opacity differs, so comparing names and places would miss this change.
  faded.alpha = 128;
  const Damage damage = damage_between({kBackground, stays, goes, fades},
                                       {kBackground, stays, faded, comes}, 1280, 800);
  ASSERT_FALSE(damage.everything);
  EXPECT_TRUE(covered(damage, goes.where));
  EXPECT_TRUE(covered(damage, fades.where));
  EXPECT_TRUE(covered(damage, comes.where));
  EXPECT_FALSE(covered(damage, stays.where));
}

TEST(Damage, PicturesThatSwapPlacesInTheDrawingOrderAreDamaged) {
  // Two overlapping pictures, neither moving, drawn the other way round.
  const DrawCommand a = picture("a", 100, 100, 40);
  const DrawCommand b = picture("b", 120, 120, 40);
  // The pictures share the square from 120 to 140 both ways, and only there does the order show.
  // Comparing the frames as unordered sets would find nothing changed.
  const Damage damage = damage_between({kBackground, a, b}, {kBackground, b, a}, 1280, 800);
  ASSERT_FALSE(damage.everything);
  const SDL_FRect overlap{120, 120, 20, 20};
  EXPECT_TRUE(covered(damage, overlap));
}

TEST(Damage, EqualPicturesAtOnePlaceCountOnePerCopy) {
  // Confetti starts as many equal pieces at one point; one of them leaving must show.
  const DrawCommand piece = picture("confetti", 500, 500);
  const DrawCommand left = picture("confetti", 560, 440);
  // At 500, 500 the copies go from three to two. One is still there, so a comparison has to count
  // them and not just ask whether such a picture exists.
  const Damage damage = damage_between({kBackground, piece, piece, piece},
                                       {kBackground, piece, piece, left}, 1280, 800);
  ASSERT_FALSE(damage.everything);
  EXPECT_TRUE(covered(damage, left.where));
}

// A batch of confetti spans the screen; only its pieces' own boxes, where they were and where
// they are, are painted again, and a batch that did not change costs nothing.
TEST(Damage, ABatchDamagesOnlyItsPiecesBoxes) {
  // The command's own box is set to the whole window, while each piece keeps its small one. Damage
  // taken from the command's box would repaint everything.
  const auto batch = [](std::vector<SDL_FRect> boxes) {
    DrawCommand command = picture("confetti", 0, 0);
    for (const SDL_FRect& box : boxes) command.pieces.push_back({box, 255, false, {255, 0, 0, 255}});
    command.where = {0, 0, 1280, 800};
    return command;
  };
  const DrawCommand before = batch({{10, 10, 20, 20}, {1200, 700, 20, 20}});
  // Each piece falls by 30 and is 20 high, so its old and new boxes do not touch. The four boxes
  // make 1600 pixels, far below the limit of 20000 checked further down.
  const DrawCommand after = batch({{10, 40, 20, 20}, {1200, 730, 20, 20}});
  EXPECT_TRUE(damage_between({kBackground, before}, {kBackground, before}, 1280, 800).parts.empty());
  const Damage damage = damage_between({kBackground, before}, {kBackground, after}, 1280, 800);
  ASSERT_FALSE(damage.everything);
  for (const DrawCommand& frame : {before, after}) {
    for (const DrawnPiece& piece : frame.pieces) EXPECT_TRUE(covered(damage, piece.where));
  }
  EXPECT_LT(area(damage), 20000) << "not the batch's bounds";
  EXPECT_TRUE(damage.batches_inside);
  DrawCommand still = batch({{600, 400, 20, 20}});
  // A different picture name keeps this batch apart from the confetti. It is the same in both
  // frames.
  still.picture = "star";
  EXPECT_FALSE(damage_between({kBackground, before, still}, {kBackground, after, still}, 1280, 800)
                   .batches_inside)
      << "a batch that stayed is not inside the parts";
  DrawCommand recoloured = before;
  // Nothing moves here; a change of tint alone must repaint the piece.
  recoloured.pieces[0].tint = {0, 0, 255, 255};
  EXPECT_TRUE(covered(damage_between({kBackground, before}, {kBackground, recoloured}, 1280, 800),
                      before.pieces[0].where));
}

// Scattered pieces give parts that cover each piece and never overlap, however their tiles join.
TEST(Damage, PartsOfManyPiecesCoverThemOnceEach) {
  DrawCommand before = picture("confetti", 0, 0);
  for (int i = 0; i < 60; ++i) {
    // The remainders scatter the pieces the same way on every run: piece 7 lands at 139, 31. All
    // of them stay inside the window.
    const float x = static_cast<float>((i * 197) % 1240);
    const float y = static_cast<float>((i * 113) % 380);
    before.pieces.push_back({{x, y, 22, 22}, 255, false, {255, 255, 255, 255}});
  }
  DrawCommand after = before;
  // Half a pixel in the move puts the new edges between pixels, so parts must be rounded outwards
  // to cover them.
  for (DrawnPiece& piece : after.pieces) piece.where.y += 3.5f;
  const Damage damage = damage_between({kBackground, before}, {kBackground, after}, 1280, 800);
  ASSERT_FALSE(damage.everything);
  for (const DrawnPiece& piece : after.pieces) EXPECT_TRUE(covered(damage, piece.where));
  for (std::size_t i = 0; i < damage.parts.size(); ++i) {
    for (std::size_t j = i + 1; j < damage.parts.size(); ++j) {
      // Each pair is compared once. Parts may touch at their edges, since SDL counts only shared
      // pixels as an intersection.
      EXPECT_FALSE(SDL_HasIntersection(&damage.parts[i], &damage.parts[j])) << i << " and " << j;
    }
  }
}

TEST(Damage, AScreenChangeRepaintsEverything) {
  std::vector<DrawCommand> before{kBackground};
  std::vector<DrawCommand> after{picture("ui/other_bg", 0, 0, 1280)};
  // The background fills the window, so a new one leaves nothing of the old frame to keep and the
  // everything flag is set.
  EXPECT_TRUE(damage_between(before, after, 1280, 800).everything);
}

TEST(Damage, PartsStayInsideTheWindow) {
  const Damage damage =
      damage_between({picture("a", -30, -30, 50)}, {picture("a", 1270, 790, 50)}, 1280, 800);
  // Both pictures hang over a corner, with 20 by 20 and 10 by 10 pixels visible. Without this
  // check an empty list would pass the loop below untested.
  ASSERT_FALSE(damage.parts.empty());
  for (const SDL_Rect& part : damage.parts) {
    EXPECT_GE(part.x, 0);
    EXPECT_GE(part.y, 0);
    EXPECT_LE(part.x + part.w, 1280);
    EXPECT_LE(part.y + part.h, 800);
  }
}

}  // namespace
}  // namespace kenali::sdl
