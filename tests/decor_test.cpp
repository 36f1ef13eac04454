// Confetti bursts, the store links and the banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <set>

#include "app/layout.h"
#include "content/catalogue.h"
#include "core/degree_trig.h"
#include "decor/banner.h"
#include "decor/emitters.h"
#include "decor/promo_button.h"
#include "game_fixture.h"

namespace kenali {
namespace {

using testing::Game;

// A screen holding only what the test builds.
class OneScreen : public ScreenSet {
 public:
  explicit OneScreen(std::function<void(World&)> build) : build_(std::move(build)) {}
  bool has(std::string_view id) const override { return id == "test"; }
  void populate(World& world, std::string_view) const override { build_(world); }

 private:
  std::function<void(World&)> build_;
};

// World is handed the services and the address of the trace. Members are built in the order of
// their declaration, so world stands last: the services exist before it and outlive it.
struct Scene {
  explicit Scene(std::function<void(World&)> build, ScreenArea area = {})
      : sound([](std::string_view) { return std::optional<int>(1); }),
        random(3),
        banner(800),
        screens(std::move(build)),
        world(screens, {sound, addresses, banner, random, &trace}, area) {
    world.start("test");
  }
  headless::TimedSound sound;
  headless::SeededRandom random;
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner;
  testing::TraceRecorder trace;
  OneScreen screens;
  World world;
};

// The map has one entry for each frame in which a piece was created, so a burst too many, too
// small or a frame late changes the comparison and not just a total.
TEST(Particles, EachEmitterBurstsOneFrameAfterCreationThenEvery30Frames) {
  for (int kind = 0; kind < 3; ++kind) {
    const decor::ParticleKind& k = decor::particle_kind(kind);
    Scene scene([&](World& w) {
      w.create(std::make_unique<decor::ParticleEmitter>(k), 300, 400);
    });
    EXPECT_EQ(scene.world.time(), 0);
    EXPECT_TRUE(scene.trace.of("create").empty());
    scene.world.step();
    scene.world.step();
    scene.world.step();
    // With the three steps above this makes 93 frames: past the fourth burst, in frame 91, and
    // short of a fifth, which would come in frame 121.
    for (int i = 0; i < 90; ++i) scene.world.step();
    std::map<Frame, int> bursts;
    for (const auto& created : scene.trace.of("create")) {
      EXPECT_EQ(created.text, k.particle.name);
      ++bursts[created.frame];
    }
    EXPECT_EQ(bursts, (std::map<Frame, int>{{1, 101}, {31, 101}, {61, 101}, {91, 101}}));
    EXPECT_EQ(scene.world.time(), 4) << "time counts the bursts";
  }
}

// The pieces are launched by the build and no step follows, so each still has the place and
// velocity of its launch; a single step would already have moved it.
TEST(Particles, LaunchIsRightwardOrUpwardWithRandomSpeed) {
  std::vector<double> directions, speeds;
  Scene scene([&](World& w) {
    for (int i = 0; i < 5000; ++i) decor::launch_particle(w, decor::particle_kind(0), 640, 400);
  });
  for (const Particle& p : scene.world.particles().pieces()) {
    directions.push_back(p.direction());
    speeds.push_back(p.speed());
    EXPECT_EQ(p.x, 640);
    EXPECT_EQ(p.y, 400);
  }
  ASSERT_EQ(directions.size(), 5000u);
  const auto [dmin, dmax] = std::minmax_element(directions.begin(), directions.end());
  const auto [smin, smax] = std::minmax_element(speeds.begin(), speeds.end());
  EXPECT_GE(*dmin, 0);
  EXPECT_LT(*dmax, 100);
  EXPECT_GE(*smin, 0);
  EXPECT_LT(*smax, 10);
  // Uniform: the means sit near the middle, and the ranges are filled.
  double dsum = 0, ssum = 0;
  for (double d : directions) dsum += d;
  for (double s : speeds) ssum += s;
  // A uniform draw from 0 to 100 deviates by about 28.9, so the mean of 5000 strays by about 0.41,
  // and the margin of 2 is nearly five times that.
  EXPECT_NEAR(dsum / 5000, 50, 2);
  EXPECT_NEAR(ssum / 5000, 5, 0.2);
  EXPECT_LT(*dmin, 1);
  EXPECT_GT(*dmax, 99);
}

// A piece of the kind that flies on: thrown fast and steeply up, as a popper's flyers are.
void launch_flyer(World& w, int kind, double x, double y) {
  // Arrays of one element launch one piece. At 70 degrees a speed of 9.5 gives about 8.9 upward
  // and 3.2 to the right; a light kind thrown much slower or flatter would be gone in the first
  // frame.
  const double speed[] = {9.5}, direction[] = {70};
  w.launch(decor::particle_kind(kind).particle, x, y, speed, direction);
}

// Streamers and stars thrown too slowly upward to fly high are gone in the frame of their
// launch, never drawn, fast and flat throws too; paper as slow, even thrown a little leftward,
// flies and falls as ever.
TEST(Particles, OnlyTheLightKindsLoseTheirSlowPiecesAtOnce) {
  struct Throw {
    double speed, direction;
  };
  for (int kind = 0; kind < 3; ++kind) {
    // The last throw is as fast as a flyer's but flat: it rises by about 1.65, less than the 2.6
    // of speed 3 at 60 degrees. At 95 degrees the throw leans left by about 0.26.
    for (const Throw thrown : {Throw{3, 10}, Throw{3, 60}, Throw{3, 95}, Throw{9.5, 10}}) {
      const double direction = thrown.direction;
      Scene scene([&](World& w) {
        const double speeds[] = {thrown.speed}, directions[] = {direction};
        w.launch(decor::particle_kind(kind).particle, 640, 400, speeds, directions);
      });
      scene.world.step();
      const bool puff = kind != 0;
      EXPECT_EQ(scene.world.particles().live(), puff ? 0u : 1u) << kind << " " << direction;
      if (puff) {
        ASSERT_EQ(scene.trace.of("destroy").size(), 1u);
        EXPECT_EQ(scene.trace.of("destroy")[0].frame, 1);
      }
    }
  }
}

// The middle popper's stars open both ways: runs of eight pieces in turn are thrown mirrored,
// exactly, and their breeze blows outwards with them; each way gets all the stars' colours.
TEST(Particles, ABurstThrownBothWaysOpensToEachSideInAllColours) {
  const ParticleRule& stars = decor::particle_kind(2).particle;
  ASSERT_TRUE(stars.thrown_both);
  std::vector<double> speeds(64, 9.5), directions(64);
  // Directions run from 0 to 19 degrees, where the cosine is at least 0.945, so each piece has a
  // sideways speed of about 9 and its sign shows plainly which way it was thrown.
  for (std::size_t i = 0; i < directions.size(); ++i) directions[i] = static_cast<double>(i % 20);
  Scene scene([&](World& w) { w.launch(stars, 640, 720, speeds, directions); });
  const std::vector<Particle> pieces = scene.world.particles().pieces();
  ASSERT_EQ(pieces.size(), 64u);
  std::set<std::uint32_t> left_colours, right_colours;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Particle& p = pieces[i];
    // The side changes every eight ids: 0 to 7 go right, 8 to 15 left, 16 to 23 right. Using the
    // id and not i keeps the test independent of the first piece's id.
    const bool left = (p.id >> 3) % 2 == 1;
    const double thrown = 9.5 * cos_degrees(directions[i]);
    EXPECT_NEAR(p.hspeed, left ? -thrown : thrown, 1e-9) << p.id;
    EXPECT_EQ(p.push < 0, left) << p.id;
    (left ? left_colours : right_colours).insert(look_of(p, 0).tint);
  }
  EXPECT_EQ(left_colours.size(), right_colours.size());
  EXPECT_EQ(right_colours.size(), std::set<std::uint32_t>(stars.colours.begin(),
                                                          stars.colours.end()).size());
}

// A burst draws its numbers all at once: the same numbers, in the same order, as one draw at a
// time, by the generator's own way and by the interface's, also when the last turn is cut short.
TEST(Particles, ABurstDrawsTheNumbersOfOneDrawAtATime) {
  // The ranges are taken in turn, so 7 numbers are three full pairs and a lone draw from the first
  // range.
  const std::array<double, 2> ranges{100, 10};
  headless::SeededRandom one_by_one(9), own(9), interface(9);
  std::vector<double> expected, drawn(7), through_interface(7);
  for (std::size_t i = 0; i < drawn.size(); ++i) expected.push_back(one_by_one.real(ranges[i % 2]));
  own.reals(ranges, drawn);
  // The qualified name bypasses virtual dispatch, so this runs the body in RandomSource even
  // though the object is a SeededRandom.
  interface.RandomSource::reals(ranges, through_interface);
  const auto bits = [](const std::vector<double>& v) {
    std::vector<std::uint64_t> b;
    for (double d : v) b.push_back(std::bit_cast<std::uint64_t>(d));
    return b;
  };
  EXPECT_EQ(bits(drawn), bits(expected));
  EXPECT_EQ(bits(through_interface), bits(expected));
  const std::uint64_t after = one_by_one.next();
  EXPECT_EQ(own.next(), after) << "as many numbers taken";
  EXPECT_EQ(interface.next(), after) << "as many numbers taken";
}

TEST(Particles, EveryKindLeavesTheTableWhenItLeavesTheScreen) {
  for (int kind = 0; kind < 3; ++kind) {
    Scene scene([&](World& w) {
      if (kind == 0) decor::launch_particle(w, decor::particle_kind(kind), 640, 790);
      else launch_flyer(w, kind, 640, 10);  // thrown up, out through the top
    });
    // Frames are counted from 1 here, so 0 can stand for not yet removed, and it fails the check
    // after the loop if 100 frames were not enough.
    Frame removed_in = 0;
    const double half = decor::particle_kind(kind).particle.size / 2;
    for (int i = 0; i < 100 && !removed_in; ++i) {
      scene.world.step();
      const auto pieces = scene.world.particles().pieces();
      if (pieces.empty()) {
        removed_in = scene.world.frame();
      } else {
        // The piece's upper edge must still be above the bottom edge, as y grows downward; one
        // wholly below has to be gone in that same step.
        EXPECT_LT(pieces[0].y - half, 800) << "still in the table while outside";
      }
    }
    ASSERT_GT(removed_in, 0) << "kind " << kind;
    const auto destroyed = scene.trace.of("destroy");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].frame, removed_in);
  }
}

// The paper's fading is fixed: from the 300th frame, 0.02 a frame, gone at the 50th step. The
// streamers and stars fade sooner and faster, by their own numbers, in the same way.
TEST(Particles, OneStillOnTheScreenFadesAndLeavesTheTableAtTheLastStep) {
  for (int kind = 0; kind < 3; ++kind) {
    const ParticleRule& rule = decor::particle_kind(kind).particle;
    Scene scene(
        [&](World& w) {
          if (kind == 0) decor::launch_particle(w, decor::particle_kind(kind), 640, 1e6);
          else launch_flyer(w, kind, 640, 1e6);
        },
        ScreenArea{1e9, 1e9});  // so large, and thrown so far inside, that it cannot leave
    // Gives a fresh copy at each call, as step changes the table. at(0) throws once the piece is
    // gone, so it is called only while the piece lives.
    const auto piece = [&] { return scene.world.particles().pieces().at(0); };
    const Frame delay = piece().fade_at - piece().launched;
    // Stops one frame short: for paper, with a delay of 300, this runs frames 1 to 299, and the
    // step after the checks is the 300th.
    for (int i = 1; i < delay; ++i) scene.world.step();
    EXPECT_FALSE(piece().fading(scene.world.frame()));
    EXPECT_EQ(piece().alpha, 1);
    scene.world.step();  // the fade timer expires
    EXPECT_TRUE(piece().fading(scene.world.frame()));
    EXPECT_NEAR(piece().alpha, 1 - rule.fade_step, 1e-9) << "the first step in the same frame";
    // Counted by repeated subtraction, as the fading itself goes, since a division could round to
    // one step more or less. For paper, step 1 falls in frame 300, 48 more reach frame 348 with
    // the piece still there, and the 50th removes it in frame 349, that is 300 + 50 - 1.
    int steps = 1;
    for (double alpha = 1 - rule.fade_step; alpha > 0; alpha -= rule.fade_step) ++steps;
    for (int i = 2; i < steps; ++i) scene.world.step();
    EXPECT_EQ(scene.world.live_instances(), 1u);
    scene.world.step();  // the last step
    EXPECT_EQ(scene.world.live_instances(), 0u);
    const auto destroyed = scene.trace.events.back();
    EXPECT_EQ(destroyed.event, "destroy");
    EXPECT_EQ(destroyed.frame, delay + steps - 1);
    if (kind == 0) {
      EXPECT_EQ(steps, 50);
      EXPECT_EQ(destroyed.frame, 349);
    }
  }
}

TEST(Particles, LiveCountStaysBoundedOnEveryScreenWithEmitters) {
  std::vector<std::string_view> screens{"utama", "rm_main"};
  for (const content::Category& c : content::categories()) screens.push_back(c.menu_screen);
  for (std::string_view screen : screens) {
    Game game;
    game.world.go_to(screen);
    game.run(1);
    ASSERT_EQ(game.world.screen(), screen);
    std::size_t most = 0, most_held = 0;
    std::set<std::string_view> kinds;
    // At a burst every 30 frames this is about 100 bursts from each emitter. Were pieces never
    // removed, one emitter alone would pile up some 10,100, far over the limits below.
    for (int i = 0; i < 3000; ++i) {
      game.run(1);
      most = std::max(most, game.world.particles().live());
      // held also counts the gaps left by removed pieces, so it can grow while live stays level.
      most_held = std::max(most_held, game.world.particles().held());
      game.world.particles().for_each_kind(
          [&](const ParticleRule& rule, const std::vector<Particle>&) { kinds.insert(rule.name); });
    }
    EXPECT_LT(most, 1200u) << screen;
    EXPECT_LT(most_held, 2400u) << screen << ": the gaps of pieces gone are closed";
    // Three emitters burst: a whole burst of paper is in the air at once, and every kind flies.
    EXPECT_GT(most, 101u) << screen;
    EXPECT_EQ(kinds.size(), 3u) << screen;
  }
}

// Each piece followed on its own, step by step as the rules say, against the table, which
// packs thousands of pieces of three kinds that leave in every order and leaves gaps.
TEST(Particles, TheTableMovesAndRemovesEveryPieceAsItWouldAlone) {
  // The defaulted comparison is exact, also for x and y, so the lone pieces have to repeat the
  // table's arithmetic operation for operation.
  struct Destroyed {
    Frame frame;
    std::int64_t id;
    double x, y;
    bool operator==(const Destroyed&) const = default;
  };
  class Destroys final : public TraceSink {
   public:
    // Fields are read by position: 1 is the id, 2 and 3 the place. std::get throws if one holds
    // another type.
    void record(const TraceEvent& e) override {
      if (e.event != "destroy") return;
      events.push_back({e.frame, std::get<std::int64_t>(e.fields[1].value),
                        std::get<double>(e.fields[2].value), std::get<double>(e.fields[3].value)});
    }
    std::vector<Destroyed> events;
  } destroys;
  struct Alone {
    Particle piece;
    bool puff = false;  // thrown too slowly to fly on: gone in the first frame
    bool gone = false;
  };
  headless::TimedSound sound([](std::string_view) { return std::optional<int>(1); });
  headless::SeededRandom random(3);
  // Places come from a second generator, so they take no numbers from the one the world draws
  // from.
  headless::SeededRandom place(11);
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner(800);
  OneScreen screen([&](World& w) {
    for (int i = 0; i < 3000; ++i) {
      decor::launch_particle(w, decor::particle_kind(i % 3), place.real(1280), place.real(800));
    }
  });
  World traced(screen, {sound, addresses, banner, random, &destroys});
  traced.start("test");
  std::vector<Alone> alone;
  for (const Particle& p : traced.particles().pieces()) {
    const ParticleRule& rule = *p.rule;
    // Works back to the throw itself: mirroring is undone and the lift divided out, so at a lift
    // of 1.5 a vspeed of -6 was thrown up at 4. The limits apply to these figures. A limit of 0
    // sets none; without that check a throw leaning left by 0.26 would count as too slow.
    const bool mirrored = rule.thrown_left || (rule.thrown_both && (p.id >> 3) % 2 == 1);
    const double sideways = mirrored ? -p.hspeed : p.hspeed;
    const double upward = -p.vspeed / rule.lift;
    alone.push_back({p, (rule.fly_sideways > 0 && sideways < rule.fly_sideways) ||
                            (rule.fly_up > 0 && upward < rule.fly_up)});
  }
  ASSERT_EQ(alone.size(), 3000u);
  std::vector<Destroyed> expected;
  // expected is filled in the order the table must report: within a frame, first the pieces that
  // vanish or fade out, then those that leave the screen, each group in launch order. One loop for
  // both would mix the groups and the lists would differ.
  for (Frame frame = 1; frame <= 120; ++frame) {
    traced.step();
    // Fading first, then the motion, as in a frame of the game.
    for (Alone& a : alone) {
      Particle& p = a.piece;
      if (a.puff && !a.gone) {
        a.gone = true;
        expected.push_back({frame, p.id, p.x, p.y});
        continue;
      }
      if (a.gone || !p.fading(frame)) continue;
      p.alpha -= p.rule->fade_step;
      if (p.alpha <= 0) {
        a.gone = true;
        // Recorded without moving it first: a piece that fades out is reported where it stood at
        // the end of the frame before.
        expected.push_back({frame, p.id, p.x, p.y});
      }
    }
    for (Alone& a : alone) {
      if (a.gone) continue;
      Particle& p = a.piece;
      const ParticleRule& rule = *p.rule;
      // The order counts to the last bit: speed is damped, then pushed, and the place moves by the
      // new speed, not the old one. Up is negative, so min limits only the fall.
      p.hspeed = p.hspeed * rule.sideways_kept + p.push;
      p.vspeed = std::min(p.vspeed * rule.vertical_kept + rule.gravity, p.fastest_fall);
      p.x += p.hspeed;
      p.y += p.vspeed;
      const double half = rule.size / 2;
      // A piece leaves only when wholly outside, and touching the edge is not enough: with a size
      // of 20, x = -10 stays and x = -10.5 goes.
      if (p.x + half < 0 || p.x - half > 1280 || p.y + half < 0 || p.y - half > 800) {
        a.gone = true;
        expected.push_back({frame, p.id, p.x, p.y});
      }
    }
  }
  EXPECT_GT(expected.size(), 1500u) << "most pieces leave, in every frame and every order";
  EXPECT_EQ(destroys.events, expected);
  std::size_t still = 0;
  for (const Alone& a : alone) still += !a.gone;
  EXPECT_EQ(traced.particles().live(), still);
}

TEST(PromoButtons, EachOpensItsOwnStorePageAndChangesNothingElse) {
  Game game;
  const char* ids[] = {"pebblerun", "kitebridge", "mossgarden", "harbourtide"};
  for (int n = 1; n <= 4; ++n) {
    game.trace.clear();
    game.tap("promo_button:" + std::to_string(n));
    EXPECT_EQ(game.trace.texts("url"),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quenvari." +
                                        std::string(ids[n - 1])}));
    EXPECT_TRUE(game.trace.of("sound").empty());
    EXPECT_TRUE(game.trace.of("global", "score").empty());
    EXPECT_EQ(game.world.screen(), "utama");
  }
  // A button can be used again. Clearing the trace does not empty opened, so it holds the four
  // taps above and this one.
  game.tap("promo_button:2");
  EXPECT_EQ(game.addresses.opened.size(), 5u);
}

TEST(StoreBase, OnlyHttpsWithAPlainHostIsAccepted) {
  // An accepted base ends with the host: even a lone slash after it is refused, as are a port, a
  // user, a query and white space. Parts of the host may not be empty or begin with a hyphen.
  const struct {
    std::string_view address;
    bool accepted;
  } cases[] = {
      {"https://play.google.com", true},
      {"https://store.example-mirror.org", true},
      {"https://localhost", true},
      {"http://play.google.com", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://play.google.com/", false},
      {"https://play.google.com/path", false},
      {"https://play.google.com?x=1", false},
      {"https://play.google.com#x", false},
      {"https://user@play.google.com", false},
      {"https://play.google.com:8443", false},
      {"https://play google.com", false},
      {"https://play.google.com\n", false},
      {"https://-bad.com", false},
      {"https://bad..com", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decor::valid_store_base(c.address).has_value(), c.accepted) << c.address;
  }
}

TEST(Banner, ShownFlushOnTheBottomEdgeAtEveryStartOfTheMusicPresentation) {
  for (double height : {800.0, 1200.0, 600.0, 2160.0}) {
    Game game({}, 7, height);
    game.open("musik", "otomatis");
    const auto enables = game.trace.of("banner_enable");
    const auto moves = game.trace.of("banner_move");
    ASSERT_EQ(enables.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    // Rounded to whole units, halves upward: a height of 600 gives 67.5, so 68, and y = 532; a
    // height of 800 gives 90 and y = 710.
    const double banner_height = std::round(height * 90 / 800);  // a display of 16:10
    EXPECT_EQ(game.banner.y, height - banner_height);
    EXPECT_EQ(game.banner.y + game.banner.display_height(0), height);
    game.back();
    EXPECT_TRUE(game.banner.shown) << "stays after Back";
    EXPECT_EQ(game.trace.of("banner_move").size(), 1u);
    game.tap("mode_button:otomatis");
    EXPECT_EQ(game.trace.of("banner_enable").size(), 2u);
    EXPECT_EQ(game.banner.y, height - banner_height);
  }
}

// Takes olahraga through the automatic presentation, the mode that shows the banner for musik, and
// then through its quiz.
TEST(Banner, NoOtherScreenShowsIt) {
  Game game;
  game.open("olahraga", "otomatis");
  game.back();
  game.tap("mode_button:tebak");
  EXPECT_TRUE(game.trace.of("banner_enable").empty());
  EXPECT_FALSE(game.banner.shown);
}

}  // namespace
}  // namespace kenali
