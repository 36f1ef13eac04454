// Each game gets the services the headless runner gives it, so its script replays with
// `kenali --headless --seed GAME_SEED --script FILE` to the same trace.
#include "stress_run.h"

#include <memory>

#include "screens/game_screens.h"
#include "decor/promo_button.h"
#include "monkey.h"
#include "platform/headless/quiet_services.h"

namespace kenali::stress {
namespace {

// Plays games one after another with a single seeded monkey until the frames are used up, a rule
// is broken, or the first game quits when one_game is set. In each frame the monkey's presses are
// written to the script and given to the world, then the world steps and the checker looks at the
// outcome. All games share one verdict and one KnownGame, while each has its own services, world
// and script. A game's tallies are added to the result when it is replaced, or at the end for the
// last one.
struct Game {
  Game(KnownGame& known, Verdict& verdict, std::uint64_t seed, TraceSink* trace)
      : sound(known.recording_lengths(), verdict),
        random(seed),
        banner(800),
        screens(std::string(decor::kDefaultStoreBase)),
        checker(known, verdict, trace),
        world(screens, {sound, addresses, banner, random, &checker}) {
    world.start(app::kFirstScreen, {{"seed", seed}});
    checker.after_frame(world, sound);  // the title screen as built, before frame 1
  }

  // Members are built in this order and destroyed in reverse: world comes last because its
  // initialiser refers to the others.
  LedgerSound sound;
  headless::SeededRandom random;
  headless::RecordedAddresses addresses;
  headless::HeadlessBanner banner;
  screens::GameScreens screens;
  GameChecker checker;
  World world;
};

void write_press(std::string& script, Frame frame, const Press& press) {
  script += std::to_string(frame);
  if (press.back) {
    script += " back\n";
  } else {
    script += " tap " + std::to_string(press.x) + " " + std::to_string(press.y) + "\n";
  }
}

void take_tallies(const Game& game, StressResult& result) {
  result.visited.insert(game.checker.visited().begin(), game.checker.visited().end());
  for (std::size_t i = 0; i < result.peaks.size(); ++i) {
    // A peak is the highest of any game, whereas frames and starts add up, so each game must be
    // tallied exactly once.
    result.peaks[i] = std::max(result.peaks[i], game.checker.peaks()[i]);
    result.frames_on[i] += game.checker.frames_on()[i];
    result.starts[i] += game.checker.starts()[i];
  }
  result.sounds_started += game.sound.started();
}

}  // namespace

std::uint64_t game_seed(std::uint64_t run_seed, int game) {
  // A SplitMix64-style mix, so neighbouring game numbers get unlike seeds. Unsigned overflow
  // wraps, and the steps are reversible, so within a run different games never share a seed.
  std::uint64_t z = run_seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(game);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

StressResult run_stress(const StressOptions& options, Position* position) {
  StressResult result;
  KnownGame known(options.assets);
  Verdict verdict;
  Monkey monkey(options.seed);
  std::unique_ptr<Game> game;

  auto new_game = [&] {
    // The old game is tallied while it still exists; the assignment below destroys it.
    if (game) take_tallies(*game, result);
    ++result.games;
    result.game_seed = game_seed(options.seed, result.games);
    result.game_frames = 0;
    result.script.clear();
    game = std::make_unique<Game>(known, verdict, result.game_seed, options.trace);
    if (position) position->game_seed = result.game_seed;
  };
  new_game();

  while (result.frames < options.frames && !verdict.failed()) {
    if (game->world.quitting()) {
      if (options.one_game) break;
      new_game();
      // The constructor already checks the title screen, so a new game can fail before its first
      // frame.
      if (verdict.failed()) break;
    }
    // Presses carry the number of the frame about to be stepped: in a fresh world at frame 0 the
    // script's lines begin with 1.
    const Frame coming = game->world.frame() + 1;
    for (const Press& press : monkey.next_frame(game->world)) {
      write_press(result.script, coming, press);
      ++result.presses;
      if (press.back) {
        game->world.press_back();
      } else {
        game->world.press(press.x, press.y);
      }
    }
    game->world.step();
    ++result.frames;
    result.game_frames = game->world.frame();
    if (position) {
      position->frame = result.frames;
      position->game_frame = result.game_frames;
    }
    game->checker.after_frame(game->world, game->sound);
  }
  take_tallies(*game, result);
  result.failure = verdict.first();
  return result;
}

}  // namespace kenali::stress
