// Confetti: many small pieces, alike but for their place, velocity and age. They live in one
// table, in the order they were launched, and the whole table is moved in one pass a frame.
// Nothing on a screen reacts to a piece; a piece leaves the table when it lies entirely outside
// the screen's area, or when it has faded out.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/picture.h"

namespace kenali {

using Frame = std::int64_t;

// How a kind of piece flies after its launch, and how it is drawn.
struct ParticleRule {
  std::string_view name;     // the kind's name in the trace
  std::string_view picture;  // asset path below assets/pictures
  double size = 20;          // drawn width and height, canvas pixels
  double gravity = 0.5;      // downward pull, pixels per frame per frame
  int fade_delay = 300;      // frames from the launch until fading begins
  double fade_step = 0.02;   // opacity lost in every frame of fading
  // Air: the share of the sideways and of the vertical speed kept from one frame to the next,
  // and the fastest fall. A piece of plain paper has none of them (1, 1 and no limit).
  double sideways_kept = 1;
  double vertical_kept = 1;
  double fastest_fall = std::numeric_limits<double>::infinity();
  // A breeze: the sideways speed (pixels per frame, rightward; below 0 leftward) the air carries
  // a piece at; the share of the sideways speed not kept goes to it. None for plain paper.
  double breeze = 0;
  // Thrown from a popper aimed up and to the left: each piece flies off as its throw mirrored,
  // leftward and up.
  bool thrown_left = false;
  // Thrown from a popper aimed straight up: every other run of eight pieces flies off as its
  // throw mirrored, so that a burst opens both ways, each way in all of the kind's colours.
  bool thrown_both = false;
  // Most of a burst can be a puff that is gone at once, in the frame of its launch, never seen:
  // only the pieces thrown sideways at least this fast (pixels per frame) fly on, in an arc
  // across the screen. None: every piece flies.
  double fly_sideways = 0;
  // Or only the pieces thrown upward at least this fast (pixels per frame, before the lift).
  double fly_up = 0;
  // The share of its throw's upward speed a piece flies off with: above 1, a burst is thrown
  // high into the air, as from a popper with a strong spring. Plain paper: 1.
  double lift = 1;
  // Pieces differ: each one's fastest fall lies this share above or below the kind's, so that a
  // burst spreads out as it comes down; and each one's breeze this share above or below the
  // kind's, so that it spreads out along it.
  double fall_spread = 0;
  double breeze_spread = 0;
  // Drawing only, never the piece's place: a sideways swing (pixels) over a period (frames),
  // a turn about its horizontal axis (a flat strip flutters), and a twinkle of its opacity.
  double swing = 0;
  int swing_frames = 0;
  int flutter_frames = 0;
  double twinkle = 0;  // the least share of its size it keeps in a twinkle
  int twinkle_frames = 0;
  // A fading piece shrinks away, whole and bright, rather than turning see-through and grey.
  bool melts = false;
  // A piece grows from a speck (a twelfth of its size) to the whole over its first frames, and
  // over its first 48 pixels out of the popper's mouth, as it comes out: a new burst is no thick
  // blot at the mouth.
  int emerge_frames = 0;
  // Colours (0xRRGGBB) the picture is tinted with, one a piece in turn; none: as drawn.
  std::array<std::uint32_t, 8> colours{};
  int colour_count = 0;
};

// One piece, as the table hands it out.
struct Particle {
  double x = 0;
  double y = 0;
  double hspeed = 0;
  double vspeed = 0;  // positive downward
  double alpha = 1;
  double fastest_fall = 0;  // this piece's own
  double push = 0;          // the share of its own breeze it takes a frame
  Frame fade_at = 0;        // the frame in which fading begins
  Frame launched = 0;       // the frame its fade timer was armed in
  const ParticleRule* rule = nullptr;
  int id = 0;

  bool fading(Frame now) const { return now >= fade_at; }
  double speed() const;
  // Degrees counterclockwise from rightward.
  double direction() const;
};

// Where and how a piece is drawn in frame now: its place with the swing, its size as it comes
// out, twinkles and melts, its turn as a vertical scale, and its opacity.
struct ParticleLook {
  double x, y, xscale, yscale, alpha;
  std::uint32_t tint;  // 0xRRGGBB; white leaves the picture as drawn
};
ParticleLook look_of(const Particle& piece, Frame now);


// A piece taken out of the table in this frame, for the trace.
struct ParticleRemoval {
  const ParticleRule* rule;
  int id;
  double x;
  double y;
};

class ParticleTable {
 public:
  // New pieces launched in frame now from x, y, each at its speed (pixels per frame) in its
  // direction (degrees), with the ids from first_id on; their fade timers count down from
  // frame now + 1 on.
  void launch(const ParticleRule& rule, int first_id, double x, double y, Frame now,
              std::span<const double> speeds, std::span<const double> directions);

  // Lowers the opacity of the pieces fading in frame now; those faded out leave the table and,
  // if faded is given, are reported in launch order. Costs nothing while none fades out.
  void fade(Frame now, std::vector<ParticleRemoval>* faded);
  // Moves every piece: gravity joins its velocity, air slows it, it moves; those now entirely
  // outside the area leave the table and, if outside is given, are reported in launch order.
  void move(double width, double height, std::vector<ParticleRemoval>* outside);

  void clear();
  std::size_t live() const;
  // The places the table holds, gaps of pieces gone included.
  std::size_t held() const;
  // The live pieces in launch order.
  std::vector<Particle> pieces() const;
  // Each kind's live pieces in launch order, kind after kind in the order kinds first came.
  template <typename Visit>
  void for_each_kind(Visit visit) const {
    for (const Kind& kind : kinds_) {
      const std::vector<Particle> pieces = pieces_of(kind);
      if (!pieces.empty()) visit(*kind.rule, pieces);
    }
  }

 private:
  // The table's arrays grow without setting their new places, which are written at once.
  template <typename T>
  struct Unset : std::allocator<T> {
    Unset() = default;
    template <typename U>
    Unset(const Unset<U>&) noexcept {}
    template <typename U>
    struct rebind {
      using other = Unset<U>;
    };
    template <typename U>
    void construct(U* at) noexcept {
      ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
      ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
  };
  template <typename T>
  using Column = std::vector<T, Unset<T>>;

  // Pieces of one kind that begin to fade the same number of frames after their launch, one
  // array a field, so that a frame's motion is a plain loop over numbers. Launched in order,
  // they also fade out in order: the oldest, at the front, go first. A piece that left in
  // between stays as a gap until the gaps are many enough to close. A gap's y is not a number,
  // and so is its x: it moves on with the others, and no comparison ever finds it outside.
  struct Lane {
    Frame fade_delay = 0;
    bool vanishes = false;  // its pieces are gone in the frame of their launch
    Column<double> x, y, hspeed, vspeed, fastest_fall, push;
    Column<Frame> launched;
    Column<int> id;
    Column<double> beyond;             // scratch for move
    std::vector<std::size_t> leaving;  // scratch for move
    std::size_t first = 0;    // the pieces before it have all gone
    std::size_t removed = 0;  // gaps after first

    bool gone(std::size_t i) const { return y[i] != y[i]; }
    void resize(std::size_t count);
    void take_out(std::size_t i);
    void close_gaps();
  };
  // A kind's pieces: those that fly on, and the puffs, gone at once. Every
  // piece of a kind fades alike, so its opacity follows from its age: the table of the
  // opacities left after each step of fading, until the step that takes it to nothing.
  struct Kind {
    const ParticleRule* rule = nullptr;
    std::vector<double> opacity_after;  // [k]: after k steps; the last step is the size-th
    Lane flyers, puffs;
  };
  Kind& kind_of(const ParticleRule& rule);
  Particle piece(const Kind& kind, const Lane& lane, std::size_t i) const;
  std::vector<Particle> pieces_of(const Kind& kind) const;
  void fade_out(const Kind& kind, Lane& lane, Frame now, std::vector<ParticleRemoval>* faded);

  std::vector<Kind> kinds_;
  // Scratch for launch: a burst's numbers, one array a field.
  struct Throws {
    Column<double> dx, dy, hspeed, vspeed, fastest_fall, push;
    Column<std::int64_t> puff;  // 1 for a puff, 0 for a piece that flies on
  } throws_;
  Frame faded_in_ = std::numeric_limits<Frame>::min();  // the last frame fade ran in
};

}  // namespace kenali
