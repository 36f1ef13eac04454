// Pictures made ahead: what is queued for the screens next to the one shown, slices that keep
// to their time (on a clock of the test's own, advanced by the work), the memory budget, and a
// warmed-up screen change that finds every picture made.
#include "platform/sdl/raster_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "app/screen_table.h"
#include "content/catalogue.h"
#include "platform/sdl/draw_list.h"
#include "runner/window/ahead_plan.h"
#include "runner/window/screen_pictures.h"

namespace kenali::sdl {
namespace {

// A renderer without a window, for textures.
class Renderer {
 public:
  Renderer()
      : target_(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(target_)) {}
  ~Renderer() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  SDL_Renderer* get() const { return renderer_; }

 private:
  SDL_Surface* target_;
  SDL_Renderer* renderer_;
};

// A picture whose bands take a known time on the test's clock: the document, then each row;
// the first top_rows rows, when there are such, cost top_row each (an empty sky, say).
struct FakeCost {
  std::uint64_t document = 0;
  std::uint64_t row = 0;
  int top_rows = 0;
  std::uint64_t top_row = 0;
};

class FakePicture final : public PictureWork {
 public:
  FakePicture(RasterRequest request, std::uint64_t& clock, FakeCost cost, std::vector<int>& bands)
      : request_(std::move(request)), clock_(clock), cost_(cost), bands_(bands),
        left_(request_.height) {}
  int width() const override { return request_.width; }
  int height() const override { return request_.height; }
  int rows_left() const override { return left_; }
  void rasterize(int rows) override {
    rows = std::min(rows, left_);
    clock_ += cost_.document;
    for (int row = request_.height - left_; row < request_.height - left_ + rows; ++row) {
      clock_ += row < cost_.top_rows ? cost_.top_row : cost_.row;
    }
    left_ -= rows;
    bands_.push_back(rows);
  }
  Raster take() override {
    Raster raster;
    raster.request = request_;
    raster.surface =
        SDL_CreateRGBSurfaceWithFormat(0, request_.width, request_.height, 32, kScreenOrder);
    return raster;
  }

 private:
  RasterRequest request_;
  std::uint64_t& clock_;
  FakeCost cost_;
  std::vector<int>& bands_;
  int left_;
};

// The cache and its maker of pictures ahead, on the fake clock; names in `missing` have no file.
struct Ahead {
  explicit Ahead(FakeCost cost = {100, 10}, std::size_t budget = std::size_t{64} << 20)
      : cache(renderer.get(), "no-folder"),
        ahead(
            cache, [this] { return clock; },
            [this, cost](RasterRequest request) -> std::unique_ptr<PictureWork> {
              if (missing.contains(request.name)) return start_picture("no-folder", request);
              const auto own = costs.find(request.name);
              return std::make_unique<FakePicture>(std::move(request), clock,
                                                   own == costs.end() ? cost : own->second, bands);
            }) {
    cache.set_budget(budget);
  }
  void run_until_idle(std::uint64_t budget) {
    for (int i = 0; i < 100000 && !ahead.idle(); ++i) ahead.run(budget);
  }
  std::vector<std::string> queued() const {
    std::vector<std::string> names;
    for (const RasterRequest& request : ahead.queued()) names.push_back(request.name);
    return names;
  }

  Renderer renderer;
  std::uint64_t clock = 0;
  std::vector<int> bands;
  std::set<std::string, std::less<>> missing;
  std::map<std::string, FakeCost, std::less<>> costs;  // pictures with costs of their own
  PictureCache cache;
  RasterAhead ahead;
};

// A picture of 100 x 100 pixels.
PictureSize square(std::string_view name) { return {name, 100, 100}; }
constexpr std::size_t kSquareBytes = 100 * 100 * 4;

Raster raster_of(const PictureSize& picture) {
  Raster raster;
  raster.request = {std::string(picture.name), picture.width, picture.height};
  raster.surface =
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, kScreenOrder);
  return raster;
}

TEST(RasterAhead, QueuesWhatIsNotMadeYetOnceEachLikeliestFirst) {
  Ahead a;
  a.cache.add(raster_of(square("made")));
  a.ahead.plan({square("first"), square("made"), square("second"), square("first")});
  EXPECT_EQ(a.queued(), (std::vector<std::string>{"first", "second"}));

  // A new plan replaces the old one; the picture being made stays when it is still wanted.
  a.ahead.run(1);  // the first band of "first"
  a.ahead.plan({square("third"), square("first")});
  EXPECT_EQ(a.queued(), (std::vector<std::string>{"first", "third"}));
  a.ahead.plan({square("third")});
  EXPECT_EQ(a.queued(), (std::vector<std::string>{"third"}));
  a.run_until_idle(1000);
  EXPECT_TRUE(a.cache.has(square("third")));
  EXPECT_FALSE(a.cache.has(square("first")));
}

TEST(RasterAhead, SlicesEndWithinTheirBudget) {
  struct Case {
    FakeCost cost;
    std::uint64_t budget;
  } cases[] = {
      {{0, 10}, 1000},    // pixels only
      {{300, 10}, 1000},  // a dear document
      {{50, 2}, 400},
      {{800, 1}, 1000},  // the document takes most of a band
  };
  for (const Case& c : cases) {
    Ahead a(c.cost);
    const std::vector<PictureSize> pictures{{"wide", 400, 300}, {"small", 64, 64}, {"tall", 100, 900}};
    a.ahead.plan(pictures);
    std::uint64_t used = 0;
    int calls = 0;
    while (!a.ahead.idle() && calls < 10000) {
      const std::uint64_t before = a.clock;
      const std::size_t bands_before = a.bands.size();
      a.ahead.run(c.budget);
      const std::uint64_t took = a.clock - before;
      ++calls;
      used += took;
      // Only a call's one band, made whatever the budget, may run past it.
      if (a.bands.size() - bands_before > 1) {
        EXPECT_LE(took, c.budget) << "document " << c.cost.document << ", row " << c.cost.row;
      }
    }
    for (const PictureSize& picture : pictures) EXPECT_TRUE(a.cache.has(picture)) << picture.name;
    // The slices are put to use: on the whole, most of each budget goes to work.
    EXPECT_GE(static_cast<double>(used) / (static_cast<double>(calls) * c.budget), 0.5)
        << "document " << c.cost.document << ", row " << c.cost.row;
  }
}

TEST(RasterAhead, ACallMakesOneBandEvenWhenNoneFitsAndNoneWithoutABudget) {
  Ahead a({2000, 10});
  a.ahead.plan({square("dear")});
  a.ahead.run(0);
  EXPECT_TRUE(a.bands.empty());
  for (int call = 1; call <= 3; ++call) {
    a.ahead.run(500);
    EXPECT_EQ(a.bands.size(), static_cast<std::size_t>(call));
  }
  a.run_until_idle(500);
  EXPECT_TRUE(a.cache.has(square("dear")));
}

// A picture whose top rows are empty seems cheap from its first bands; the pictures made before
// it tell what its rows below will cost, so no band planned from the cheap top runs far past
// the budget.
TEST(RasterAhead, BandsBelowACheapTopAreSizedByThePicturesMadeBefore) {
  Ahead a({20, 10});
  a.costs["sky"] = {20, 10, 40, 1};
  a.ahead.plan({square("ground")});
  a.run_until_idle(300);
  a.ahead.plan({square("sky")});
  while (!a.ahead.idle()) {
    const std::uint64_t before = a.clock;
    a.ahead.run(300);
    EXPECT_LE(a.clock - before, 300u);
  }
  EXPECT_TRUE(a.cache.has(square("sky")));
}

// Which screen comes next is not known, and a dear picture may take more time than one screen
// leaves: every dear picture gets a preview before any is made at its own size.
TEST(RasterAhead, PreviewsOfDearPicturesComeFirstThenEachPictureAtItsSize) {
  Ahead a;
  a.cache.add(raster_of({"shown before", 300, 200}));  // at another size: it stands in already
  // Two taps away, only previews, the dearest first, before the pictures one tap away at
  // their own sizes.
  a.ahead.plan({{"menu", 1000, 800}, square("button"), {"other menu", 1024, 600},
                {"shown before", 1200, 800}, {"menu", 1000, 800}},
               {{"far button", 300, 300}, square("far small"), {"far menu", 800, 800},
                {"menu", 1000, 800}});
  std::vector<std::string> queued;
  for (const RasterRequest& r : a.ahead.queued()) {
    queued.push_back(r.name + " " + std::to_string(r.width) + "x" + std::to_string(r.height));
  }
  EXPECT_EQ(queued, (std::vector<std::string>{"menu 250x200", "other menu 256x150",
                                              "far menu 200x200", "far button 75x75",
                                              "menu 1000x800", "button 100x100",
                                              "other menu 1024x600", "shown before 1200x800"}));
  a.run_until_idle(1000);
  for (const PictureSize& p : {PictureSize{"menu", 1000, 800}, PictureSize{"menu", 250, 200},
                               PictureSize{"other menu", 1024, 600}, square("button")}) {
    EXPECT_TRUE(a.cache.has(p)) << p.name << " " << p.width;
  }
}

// A picture shown in place of another (a preview at a change of screen) is made before anything
// planned, through new plans, even beyond the budget, and the cache says when it is made.
TEST(RasterAhead, APictureStandingInOnScreenIsMadeFirstAndTheCacheSaysWhenItIsMade) {
  Ahead a({100, 10}, 2 * kSquareBytes);
  a.cache.add(raster_of({"menu", 25, 25}));
  a.ahead.plan({square("next")});
  a.ahead.run(1);  // the first band of "next"
  const PictureSize menu{"menu", 100, 100};
  a.cache.stand_in({menu});
  EXPECT_TRUE(a.cache.stands_in());
  testing::internal::CaptureStderr();
  // Drawn with the smaller one, not rasterized (there is no folder to rasterize it from).
  const Texture drawn = a.cache.get(menu.name, menu.width, menu.height);
  EXPECT_NE(drawn.texture, nullptr);
  a.cache.prepare({menu});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(a.cache.has(menu));
  EXPECT_FALSE(a.cache.take_refined());

  a.ahead.hurry({menu});
  a.ahead.plan({square("next")});  // a new plan keeps what is hurried, and first
  ASSERT_EQ(a.queued(), (std::vector<std::string>{"menu", "next"}));
  a.cache.set_budget(kSquareBytes / 2);  // on screen, it is made all the same
  a.run_until_idle(1000);
  EXPECT_TRUE(a.cache.has(menu));
  EXPECT_FALSE(a.cache.has(square("next")));
  EXPECT_TRUE(a.cache.take_refined());
  EXPECT_FALSE(a.cache.take_refined()) << "said once";
  EXPECT_FALSE(a.cache.stands_in());
  EXPECT_NE(a.cache.get(menu.name, menu.width, menu.height).texture, drawn.texture);
}

TEST(PictureCache, TheBudgetFreesTheLeastRecentlyUsedButNeverAPictureOnScreen) {
  Ahead a({}, 3 * kSquareBytes);
  a.cache.add(raster_of(square("shown")));
  a.cache.keep(square("shown"));  // on the screen from now on, and the longest ago in use
  a.cache.add(raster_of(square("older")));
  a.cache.add(raster_of(square("newer")));
  a.cache.end_pass();
  a.cache.keep(square("shown"));
  a.cache.add(raster_of(square("newest")));
  EXPECT_TRUE(a.cache.has(square("shown")));
  EXPECT_FALSE(a.cache.has(square("older")));
  EXPECT_TRUE(a.cache.has(square("newer")));
  EXPECT_TRUE(a.cache.has(square("newest")));
  EXPECT_EQ(a.cache.bytes(), 3 * kSquareBytes);

  // A picture wanted again is used anew and outlives those used since.
  a.cache.touch(square("newer"));
  a.cache.add(raster_of(square("another")));
  EXPECT_TRUE(a.cache.has(square("newer")));
  EXPECT_FALSE(a.cache.has(square("newest")));

  // Once the screen has moved on for two passes, its picture may go too.
  a.cache.end_pass();
  a.cache.end_pass();
  a.cache.add(raster_of(square("last")));
  EXPECT_FALSE(a.cache.has(square("shown")));
  EXPECT_EQ(a.cache.bytes(), 3 * kSquareBytes);
}

TEST(PictureCache, PicturesOnScreenStayEvenBeyondTheBudget) {
  Ahead a({}, kSquareBytes);
  for (const char* name : {"one", "two", "three"}) {
    std::vector<Raster> shown;
    shown.push_back(raster_of(square(name)));
    a.cache.adopt(std::move(shown));
  }
  for (const char* name : {"one", "two", "three"}) EXPECT_TRUE(a.cache.has(square(name)));
  EXPECT_EQ(a.cache.bytes(), 3 * kSquareBytes);
}

TEST(RasterAhead, LeavesOutAPictureThatWouldFreeOneOnScreenOrOneWantedBeforeIt) {
  Ahead a({}, 2 * kSquareBytes);
  a.cache.add(raster_of(square("shown")));
  a.cache.keep(square("shown"));
  a.ahead.plan({square("likelier"), square("less likely")});
  a.run_until_idle(1000);
  EXPECT_TRUE(a.cache.has(square("shown")));
  EXPECT_TRUE(a.cache.has(square("likelier")));
  EXPECT_FALSE(a.cache.has(square("less likely")));
}

TEST(RasterAhead, APictureWhoseFileIsNotThereYetIsSkippedQuietlyAndMadeOnceItArrives) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kenali_ahead_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Renderer renderer;
  PictureCache cache(renderer.get(), folder);
  std::uint64_t clock = 0;
  RasterAhead ahead(cache, [&] { return clock += 10; });
  const char* dot = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8">
<circle cx="4" cy="4" r="4" fill="#e53935"/></svg>)";
  std::ofstream(folder / "here.svg") << dot;

  testing::internal::CaptureStderr();
  ahead.plan({{"later", 32, 32}, {"here", 32, 32}});
  for (int i = 0; i < 100 && !ahead.idle(); ++i) ahead.run(1'000'000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(cache.has({"here", 32, 32}));
  EXPECT_FALSE(cache.has({"later", 32, 32}));

  std::ofstream(folder / "later.svg") << dot;
  ahead.plan({{"later", 32, 32}});
  for (int i = 0; i < 100 && !ahead.idle(); ++i) ahead.run(1'000'000);
  EXPECT_TRUE(cache.has({"later", 32, 32}));
  std::filesystem::remove_all(folder);
}

std::vector<std::string> names_of(const std::vector<PictureSize>& pictures) {
  std::vector<std::string> names;
  for (const PictureSize& picture : pictures) names.emplace_back(picture.name);
  return names;
}

std::vector<PictureSize> sized(const std::vector<Picture>& pictures, const Letterbox& letterbox) {
  std::vector<PictureSize> sizes;
  for (const Picture& picture : pictures) {
    const TextureSize size = texture_size(picture, letterbox);
    sizes.push_back({picture.name, size.width, size.height});
  }
  return sizes;
}

const window::ScreenSetup kSetup{"https://play.example.org", false, 1};

TEST(AheadPlan, WantsTheScreensATapLeadsToThenTheOneBackLeadsTo) {
  window::AheadPlan plan(kSetup);
  const Letterbox letterbox(640, 400);
  EXPECT_TRUE(plan.follow(app::kFirstScreen, Language::indonesian, letterbox));
  while (plan.learn_one()) {
  }
  // The main menu first, then the grown-ups' screens.
  const auto main_menu =
      names_of(sized(window::pictures_of_screen(app::kMainMenu, kSetup, Language::indonesian),
                     letterbox));
  const auto wanted = names_of(plan.wanted());
  ASSERT_GT(wanted.size(), main_menu.size());
  EXPECT_EQ(std::vector<std::string>(wanted.begin(), wanted.begin() + main_menu.size()), main_menu);
  EXPECT_EQ(plan.wanted().front().width, 640);  // the menu's background, at the window's size
  EXPECT_EQ(app::screens_next_to(app::kFirstScreen),
            (std::vector<std::string_view>{app::kMainMenu, app::kGate, app::kParentsCorner}));
  EXPECT_FALSE(plan.follow(app::kFirstScreen, Language::indonesian, letterbox));
  // Two taps away: the category menus, whose backgrounds are not among the main menu's.
  const auto farther = names_of(plan.farther());
  EXPECT_NE(std::find(farther.begin(), farther.end(), "ui/bg_musik"), farther.end());
  EXPECT_EQ(std::find(wanted.begin(), wanted.end(), "ui/bg_musik"), wanted.end());

  // On a category menu: its three mode screens, left to right, then the main menu.
  EXPECT_TRUE(plan.follow("rm_musik", Language::indonesian, letterbox));
  while (plan.learn_one()) {
  }
  std::vector<std::string> expected;
  for (std::string_view screen : {"rm_musik_manual", "rm_musik_otomatis", "rm_musik_tanya", "rm_main"}) {
    for (const std::string& name :
         names_of(sized(window::pictures_of_screen(screen, kSetup, Language::indonesian), letterbox))) {
      expected.push_back(name);
    }
  }
  EXPECT_EQ(names_of(plan.wanted()), expected);
  // And the sounds those screens get ready: the names (the explore screen's, then the
  // presentation's again), then the quiz's feedback and questions; the main menu says nothing.
  const content::Category& music = *content::find_category("musik");
  std::vector<std::string> sounds;
  for (int pass = 0; pass < 2; ++pass) {
    for (const content::Item& item : music.items) sounds.emplace_back(item.key);
  }
  sounds.emplace_back(content::kRightSound);
  sounds.emplace_back(content::kWrongSound);
  for (const content::Item& item : music.items) sounds.emplace_back(item.question_sound);
  EXPECT_EQ(plan.wanted_sounds(), sounds);
  const auto biola = std::find(expected.begin(), expected.end(), "items/biola");
  EXPECT_NE(biola, expected.end());
  EXPECT_GT(std::find(expected.begin(), expected.end(), "ui/bg_main"), biola);

  // Another size or language plans anew.
  EXPECT_TRUE(plan.follow("rm_musik", Language::indonesian, Letterbox(1280, 800)));
  EXPECT_TRUE(plan.follow("rm_musik", Language::english, Letterbox(1280, 800)));
  EXPECT_EQ(app::screens_next_to("rm_musik_tanya"), (std::vector<std::string_view>{"rm_musik"}));
  EXPECT_TRUE(app::screens_next_to("nowhere").empty());
}

// Through the game's own pictures at a small window: after the time between two taps, every
// picture the next screen shows, by a tap or by Back, is made already.
TEST(AheadPlan, AfterWarmingUpAScreenChangeNeedsNoRasterizing) {
  Renderer renderer;
  PictureCache cache(renderer.get(), std::filesystem::path(KENALI_SOURCE_DIR) / "assets/pictures");
  const Letterbox letterbox(320, 200);
  cache.set_budget(picture_budget(320, 200));
  RasterAhead ahead(cache, [] { return SDL_GetPerformanceCounter(); });
  window::AheadPlan plan(kSetup);
  const auto show = [&](std::string_view screen) {
    const auto shown = window::pictures_of_screen(screen, kSetup, Language::indonesian);
    const auto pictures = sized(shown, letterbox);
    std::vector<std::string> missing;
    for (const PictureSize& picture : pictures) {
      if (!cache.keep(picture)) missing.emplace_back(picture.name);
    }
    cache.prepare(pictures);
    cache.end_pass();
    plan.follow(screen, Language::indonesian, letterbox);
    while (plan.learn_one()) ahead.plan(plan.wanted());
    for (int i = 0; i < 10000 && !ahead.idle(); ++i) ahead.run(SDL_GetPerformanceFrequency());
    return missing;
  };
  EXPECT_FALSE(show(app::kFirstScreen).empty());  // nothing was made before the first screen
  for (std::string_view screen : {"rm_main", "rm_laut", "rm_hewan_laut_tanya", "rm_laut",
                                  "rm_hewan_laut_manual", "rm_laut", "rm_main", "rm_bunga",
                                  "rm_main", "utama"}) {
    EXPECT_EQ(show(screen), std::vector<std::string>{}) << screen;
  }
  EXPECT_LE(cache.bytes(), cache.budget());
}

}  // namespace
}  // namespace kenali::sdl
