// Confetti bursts, the store links and the banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/layout.h"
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
    for (int i = 0; i < 90; ++i) scene.world.step();
    std::map<Frame, int> bursts;
    for (const auto& created : scene.trace.of("create")) {
      EXPECT_EQ(created.text, k.particle);
      ++bursts[created.frame];
    }
    EXPECT_EQ(bursts, (std::map<Frame, int>{{1, 101}, {31, 101}, {61, 101}, {91, 101}}));
    EXPECT_EQ(scene.world.time(), 4) << "time counts the bursts";
  }
}

TEST(Particles, LaunchIsRightwardOrUpwardWithRandomSpeed) {
  std::vector<double> directions, speeds;
  Scene scene([&](World& w) {
    for (int i = 0; i < 5000; ++i) {
      auto& p = w.create(std::make_unique<decor::Particle>(decor::particle_kind(0)), 640, 400);
      directions.push_back(p.direction());
      speeds.push_back(p.speed());
      EXPECT_EQ(p.x, 640);
      EXPECT_EQ(p.y, 400);
    }
  });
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
  EXPECT_NEAR(dsum / 5000, 50, 2);
  EXPECT_NEAR(ssum / 5000, 5, 0.2);
  EXPECT_LT(*dmin, 1);
  EXPECT_GT(*dmax, 99);
}

TEST(Particles, EveryKindLeavesTheScreenAndIsRemovedAtOnce) {
  for (int kind = 0; kind < 3; ++kind) {
    Scene scene([&](World& w) {
      w.create(std::make_unique<decor::Particle>(decor::particle_kind(kind)), 640, 790);
    });
    Frame removed_in = 0;
    for (int i = 0; i < 100 && !removed_in; ++i) {
      scene.world.step();
      const Instance* p = scene.world.instances().empty() ? nullptr
                                                           : scene.world.instances()[0].get();
      if (!p) removed_in = scene.world.frame();
      else EXPECT_FALSE(p->entirely_outside(1280, 800)) << "still listed while outside";
    }
    ASSERT_GT(removed_in, 0) << "kind " << kind;
    const auto destroyed = scene.trace.of("destroy");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].frame, removed_in);
  }
}

TEST(Particles, OneStillOnTheScreenFadesAndIsRemovedAtTheFiftiethStep) {
  for (int kind = 0; kind < 3; ++kind) {
    Scene scene(
        [&](World& w) {
          w.create(std::make_unique<decor::Particle>(decor::particle_kind(kind)), 640, 100);
        },
        ScreenArea{1e9, 1e9});  // so large that it cannot fly or fall out
    const auto& particle = static_cast<const decor::Particle&>(*scene.world.instances()[0]);
    for (int i = 0; i < 299; ++i) scene.world.step();
    EXPECT_EQ(particle.fade(), 0);
    EXPECT_EQ(particle.alpha, 1);
    scene.world.step();  // frame 300: the fade timer expires
    EXPECT_EQ(particle.fade(), 1);
    EXPECT_NEAR(particle.alpha, 0.98, 1e-9);  // and the first step follows in the same frame
    for (int i = 0; i < 48; ++i) scene.world.step();
    EXPECT_EQ(scene.world.live_instances(), 1u);
    scene.world.step();  // the 50th step
    EXPECT_EQ(scene.world.live_instances(), 0u);
    const auto destroyed = scene.trace.events.back();
    EXPECT_EQ(destroyed.event, "destroy");
    EXPECT_EQ(destroyed.frame, 349);
  }
}

TEST(Particles, LiveCountStaysBoundedOnEveryScreenWithEmitters) {
  for (std::string_view screen : {"utama", "rm_main", "rm_laut"}) {
    Game game;
    game.world.go_to(screen);
    std::size_t most = 0;
    for (int i = 0; i < 6000; ++i) {
      game.run(1);
      most = std::max(most, game.world.live_instances());
    }
    EXPECT_LT(most, 700u) << screen;
    EXPECT_GT(most, 303u) << screen << ": three emitters burst 101 each";
  }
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
  game.tap("promo_button:2");
  EXPECT_EQ(game.addresses.opened.size(), 5u);
}

TEST(StoreBase, OnlyHttpsWithAPlainHostIsAccepted) {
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
    const double banner_height = headless::HeadlessBanner::banner_height_for(height);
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
