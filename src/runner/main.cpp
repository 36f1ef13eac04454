// kenali: the game in a window, or headless for tests and scripted runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "platform/headless/standard_error.h"
#include "runner/asset_folder.h"
#include "runner/headless/headless_run.h"
#include "runner/json_trace.h"
#include "runner/options.h"
#include "runner/script.h"
#include "runner/settings_file.h"
#include "runner/voice_folder.h"
#include "runner/window/offscreen_photographer.h"
#include "runner/window/window_game.h"

namespace {

constexpr const char* kVersion = "1.0.0";

// Gives null when the variable is unset, so callers must check before making a string of it. The
// name is copied because a string_view need not end in the zero byte getenv needs.
const char* environment(std::string_view name) { return std::getenv(std::string(name).c_str()); }

void say(const std::string& message) { kenali::headless::put_user_message(message); }

// Mixes a clock that counts steadily with the time of day, so that runs without a given seed
// differ from one another.
std::uint64_t seed_from_clock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                    std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

// Checks everything a run needs before starting one. Exit status 2 means the options, the script
// or the trace file could not be used; 1 means the assets, the voice folder or the photographer
// could not be had; otherwise the run's own status is returned.
int main(int argc, char** argv) {
  using namespace kenali::runner;
  // The views point into argv, which lasts as long as main does. The program's name is left out
  // here and used later to look for the assets.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedOptions parsed =
      parse_options(args, environment(kStoreBaseVariable), environment(kParentalLockVariable),
                    environment(kLanguageVariable), environment(kVoiceDirVariable));
  if (!parsed.error.empty()) {
    say(parsed.error);
    return 2;
  }
  Options& options = parsed.options;
  if (options.help) {
    std::fputs(help_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("kenali %s\n", kVersion);
    return 0;
  }

  ParsedScript script;
  if (!options.script.empty()) {
    // Stays unopened when the script is "-", which reads standard input instead.
    std::ifstream file;
    if (options.script != "-") {
      file.open(options.script, std::ios::binary);
      if (!file) {
        say("--script: cannot read '" + options.script + "'");
        return 2;
      }
    }
    std::istream& in = options.script == "-" ? std::cin : file;
    // The whole script is read and checked here, so a mistake in it is reported before any frame
    // runs.
    script = parse_script(in);
    // A folder opens like a file but cannot be read.
    if (in.bad()) {
      say("--script: cannot read '" + options.script + "'");
      return 2;
    }
    if (!script.error.empty()) {
      say(options.script + ": " + script.error);
      return 2;
    }
  }

  // Declared before the trace, which keeps a reference to it: locals go in reverse order, so the
  // stream outlives its writer.
  std::ofstream trace_file;
  std::unique_ptr<JsonTrace> trace;
  if (!options.trace.empty()) {
    if (options.trace != "-") {
      trace_file.open(options.trace, std::ios::binary | std::ios::trunc);
      if (!trace_file) {
        say("--trace: cannot write '" + options.trace + "'");
        return 2;
      }
    }
    // A game in a window is watched as it runs (a test clicks on what it sees in the trace):
    // each line is written out at once.
    if (!options.headless) trace_file << std::unitbuf;
    trace = std::make_unique<JsonTrace>(options.trace == "-" ? std::cout : trace_file);
  }

  // Null when unset, and a std::string must not be made from null; hence the "" below, which
  // find_asset_folder() takes as no choice made.
  const char* assets_setting = environment(kAssetsVariable);
  const AssetFolder assets = find_asset_folder(
      {options.assets, assets_setting ? assets_setting : "", std::filesystem::path(argv[0])});
  if (!assets.found) {
    say("no assets folder (with pictures/ and sounds/) found in: " + assets.looked_in);
    return 1;
  }

  // Only a child's own game remembers the language and the parents' lock: headless and
  // scripted runs depend on their options alone, so that one script and seed always give one
  // trace. The command line and the environment win over what is remembered.
  std::unique_ptr<SettingsFile> settings;
  // Otherwise settings stays null, and nothing is read from the settings file or handed on to
  // remember changes.
  if (!options.headless && options.script.empty()) {
    if (const auto file = settings_path(environment("XDG_CONFIG_HOME"), environment("HOME"))) {
      settings = std::make_unique<SettingsFile>(*file, say);
      // parse_options() was given the environment too, so a value here already stands for either
      // source, and the remembered one only fills a gap.
      if (!options.language) {
        const RememberedLanguage remembered = read_language(*file);
        if (!remembered.warning.empty()) say(remembered.warning);
        options.language = remembered.language;
      }
      if (!options.parental_lock) {
        const RememberedLock remembered = read_parental_lock(*file);
        if (!remembered.warning.empty()) say(remembered.warning);
        options.parental_lock = remembered.on;
      }
    } else {
      say(std::string(kNoSettingsFolder));
    }
  }

  // The second argument is the same condition as for the settings: true only for a game in a
  // window without a script.
  const VoiceFolder voice =
      choose_voice_folder(options, !options.headless && options.script.empty(),
                          environment("XDG_DATA_HOME"), environment("HOME"));
  if (!voice.error.empty()) {
    say(voice.error);
    return 1;
  }

  // Tests whether a seed was given, not its value, so a seed of 0 is used as it stands.
  const std::uint64_t seed = options.seed ? *options.seed : seed_from_clock();
  int status = 0;
  if (options.headless) {
    std::unique_ptr<Photographer> photographer;
    // Made only when screenshots were asked for; run_headless() accepts null.
    if (!options.screenshots.empty()) {
      photographer = kenali::window::make_offscreen_photographer(
          *assets.found, options.display_width, options.display_height);
      if (!photographer) return 1;
    }
    status = run_headless(options, *assets.found, voice.folder, std::move(script.events), seed,
                          trace.get(), photographer.get());
  } else {
    // One settings object serves as both of the last two arguments; both are null when nothing is
    // to be remembered.
    status = kenali::window::run_in_window(options, *assets.found, voice.folder,
                                           std::move(script.events), seed, trace.get(),
                                           settings.get(), settings.get());
  }
  // The trace may have gone to standard output, so its last lines are pushed out before the status
  // is returned.
  std::cout.flush();
  return status;
}
