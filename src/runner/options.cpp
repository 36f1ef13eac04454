// Command-line parsing; every problem is one message naming the option.
#include "runner/options.h"

#include <charconv>

#include "decor/promo_button.h"

namespace kenali::runner {
namespace {

// Turns the argument words and up to four settings into one Options value and at most one error
// message. parse_options walks the words once from left to right, storing each accepted value as
// it goes, and looks at most of the settings afterwards, when it knows which options were given.
// The small parsers report failure through their return value and leave the wording of the message
// to parse_options. The settings arrive as pointers that may be null; nothing here reads the
// environment or opens a file.
template <typename Number>
bool parse_number(std::string_view text, Number& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so "12x" is refused by the test on end,
  // although out already holds 12 by then. Callers therefore parse into a local variable and copy
  // it once the result is true.
  return error == std::errc() && end == text.data() + text.size();
}

// Bounds both --frames and the frame of --screenshot. The --frames message and the script parser
// spell out the same 10^12, so they have to change together.
constexpr Frame kLongestRun = 1'000'000'000'000;  // frames; about a thousand years

// Splits at the first 'x': "1280x800" gives 1280 and 800, while "1280x800x2" fails because "800x2"
// is not a whole number. width and height are written after every check has passed, so a refused
// text leaves the earlier size in place.
bool parse_display(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  // The pixel limit is separate from the side limit: 7680x7680 has two allowed sides but
  // 58,982,400 pixels, over the 33,177,600 allowed. 4320x7680 passes, as does 5760x5760, which
  // meets the limit exactly.
  if (!parse_number(text.substr(0, x), w) || !parse_number(text.substr(x + 1), h) || w < 64 ||
      h < 64 || w > kLargestDisplaySide || h > kLargestDisplaySide ||
      static_cast<long long>(w) * h > kLargestDisplayPixels) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

}  // namespace

// The result has three states, so that a misspelt word can be reported instead of being taken as
// off. Empty text gives nullopt too; parse_options treats an empty setting as unset before it
// asks.
std::optional<bool> switch_from_text(std::string_view text) {
  std::string lower;
  // Lowers just A to Z, without the C locale, so the answer is the same under any locale. Spaces
  // are kept, so " on" matches nothing.
  for (char c : text) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  for (std::string_view on : {"1", "true", "yes", "on"}) {
    if (lower == on) return true;
  }
  for (std::string_view off : {"0", "false", "no", "off"}) {
    if (lower == off) return false;
  }
  return std::nullopt;
}

// A rejected value leaves its field as it was and the parse continues, so options may be partly
// filled when error is set; look at error first. Texts are copied into the result's strings, so
// the views in args need to last just for the call.
ParsedOptions parse_options(const std::vector<std::string_view>& args,
                            const char* store_base_setting, const char* parental_lock_setting,
                            const char* language_setting, const char* voice_dir_setting) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  o.store_base = decor::kDefaultStoreBase;
  // Goes in before the loop so that --voice-dir simply overwrites it; no flag is needed, as this
  // setting is not checked here. An empty setting leaves the field empty, the same as unset.
  if (voice_dir_setting) o.voice_dir = voice_dir_setting;
  // The first problem is the one said; the parse goes on, so that --help and --version are
  // found wherever they stand and answer whatever else is wrong.
  auto fail = [&](std::string message) {
    if (parsed.error.empty()) parsed.error = std::move(message);
  };
  // These flags record that the option was seen, even with a bad value, so the setting is then not
  // consulted. The fields could not tell: store_base already holds its default, and a refused
  // --language leaves language unset.
  bool language_given = false;
  bool store_base_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) return std::nullopt;
      // Moves the loop's own index, so the next word is consumed whatever it looks like: "--script
      // --headless" names a script called "--headless". Call it once per option, or a second word
      // is swallowed.
      return args[++i];
    };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--parental-lock") {
      o.parental_lock = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--frames" || arg == "--script" || arg == "--trace" || arg == "--seed" ||
               arg == "--fail-sound" || arg == "--display" || arg == "--screenshot" ||
               arg == "--store-base" || arg == "--assets" || arg == "--language" ||
               arg == "--voice-dir") {
      // Every value is checked as it comes; of an option given twice, the last one counts.
      const auto v = value();
      if (!v) {
        fail(std::string(arg) + " needs a value");
      } else if (arg == "--frames") {
        // Zero is a valid count here, whereas --screenshot starts at frame 1.
        Frame frames = 0;
        if (parse_number(*v, frames) && frames >= 0 && frames <= kLongestRun) {
          o.frames = frames;
        } else {
          fail("--frames takes a whole number of frames from 0 to 10^12, not '" +
               std::string(*v) + "'");
        }
      } else if (arg == "--script") {
        o.script = *v;
      } else if (arg == "--trace") {
        o.trace = *v;
      } else if (arg == "--seed") {
        std::uint64_t seed = 0;
        // For an unsigned type from_chars takes no minus sign, so "-1" is refused rather than
        // wrapped to a huge seed. A number of 2^64 or more is refused as out of range.
        if (parse_number(*v, seed)) {
          o.seed = seed;
        } else {
          fail("--seed takes an unsigned 64-bit number, not '" + std::string(*v) + "'");
        }
      } else if (arg == "--fail-sound") {
        if (v->empty()) {
          fail("--fail-sound needs a sound asset name");
        } else {
          // Unlike the single-valued options, this one accumulates; naming the same sound twice
          // leaves one entry in the set.
          o.fail_sounds.emplace(*v);
        }
      } else if (arg == "--display") {
        if (!parse_display(*v, o.display_width, o.display_height)) {
          fail("--display takes WIDTHxHEIGHT in pixels, each from 64 to 7680 and at most "
               "7680x4320 in all (the largest screens), not '" + std::string(*v) + "'");
        }
      } else if (arg == "--screenshot") {
        // The first colon is the separator, so the file name may contain more of them:
        // "30:a:b.png" means frame 30 and the file "a:b.png".
        const auto colon = v->find(':');
        Frame frame = 0;
        // The test for a missing colon must come first, since the later ones use its position. The
        // last test catches "30:", which has a frame but no file.
        if (colon == std::string_view::npos || !parse_number(v->substr(0, colon), frame) ||
            frame < 1 || frame > kLongestRun || colon + 1 == v->size()) {
          fail("--screenshot takes FRAME:FILE, not '" + std::string(*v) + "'");
        } else {
          // Kept in the order given, neither sorted by frame nor stripped of duplicates.
          o.screenshots.push_back({frame, std::string(v->substr(colon + 1))});
        }
      } else if (arg == "--language") {
        language_given = true;
        if (const auto language = language_from_code(*v)) {
          o.language = language;
        } else {
          fail("--language takes id (Indonesian) or en (English), not '" + std::string(*v) + "'");
        }
      } else if (arg == "--store-base") {
        store_base_given = true;
        // Empty is refused rather than read as the default, which would hide a bad setting.
        if (v->empty()) {
          fail("--store-base needs an address: https:// and a host name");
        } else if (auto checked = decor::valid_store_base(*v)) {
          // Stores the text that valid_store_base hands back, not the argument as typed.
          o.store_base = *checked;
        } else {
          fail("--store-base: the store base address must be https:// and a host name only, "
               "not '" + std::string(*v) + "'");
        }
      } else if (arg == "--voice-dir") {
        if (v->empty()) {
          fail("--voice-dir needs a folder");
        } else {
          o.voice_dir = *v;
        }
      } else if (v->empty()) {
        // --assets is the one name left from the list that opens this branch. A new option added
        // to that list without a branch of its own would end up here and be stored as the assets
        // folder.
        fail("--assets needs a folder");
      } else {
        o.assets = *v;
      }
    } else {
      // Plain words land here as well, as there are no positional arguments. So does
      // "--frames=10": a value has to be a separate word.
      fail("unknown option '" + std::string(arg) + "' (see --help)");
    }
  }

  // The environment's settings, where no option says otherwise; empty counts as unset.
  const std::string_view lock_setting = parental_lock_setting ? parental_lock_setting : "";
  // Tests whether the optional is set, not whether the lock is on. The option can only store true,
  // so no flag like the two above is needed.
  if (!o.parental_lock && !lock_setting.empty()) {
    if (const auto lock = switch_from_text(lock_setting)) {
      // A stored false differs from leaving the field unset: false turns the lock off outright,
      // while unset leaves it to the remembered choice.
      o.parental_lock = *lock;
    } else {
      fail(std::string(kParentalLockVariable) +
           " takes 1, true, yes or on (locked) or 0, false, no or off, in any case, not '" +
           std::string(lock_setting) + "'");
    }
  }
  const std::string_view language = language_setting ? language_setting : "";
  if (!language_given && !language.empty()) {
    // Can be assigned before the check, because without --language the field is still unset and a
    // bad code leaves it so.
    o.language = language_from_code(language);
    if (!o.language) {
      fail(std::string(kLanguageVariable) + " takes id (Indonesian) or en (English), not '" +
           std::string(language) + "'");
    }
  }
  const std::string_view store_base = store_base_setting ? store_base_setting : "";
  // The flag is tested rather than the field, which is filled with the default from the start.
  if (!store_base_given && !store_base.empty()) {
    if (auto checked = decor::valid_store_base(store_base)) {
      o.store_base = *checked;
    } else {
      fail(std::string(kStoreBaseVariable) +
           ": the store base address must be https:// and a host name only, not '" +
           std::string(store_base) + "'");
    }
  }
  // Asked for help or the version, whatever else is wrong, the answer is given.
  if (o.help || o.version) parsed.error.clear();
  return parsed;
}

// Apart from the default store address, this is fixed text. Option names, the default display size
// and limits such as 7680x4320 are typed out here, so a change in parse_options or in the
// constants needs the same change here.
std::string help_text() {
  // A std::string rather than a view, so that + can join it to the literals on both sides.
  const std::string store_base(decor::kDefaultStoreBase);
  return "Usage: kenali [options]\n"
         "Kenali: a picture-and-voice learning game in Indonesian or English for young\n"
         "children.\n"
         "With no options the game opens a window, with sound.\n"
         "\n"
         "Playing: tap (or click) a picture. The Back key (Backspace or Escape on a\n"
         "keyboard, or the device's Back key) goes one screen up, except while the quiz\n"
         "says whether a tap was right (benar or salah): Back is ignored then, as taps\n"
         "are. To quit, press Back on the title screen, or close the window: a parent\n"
         "can press Escape or Backspace until the game ends.\n"
         "The title screen's language button (the flag in a speech bubble, top right)\n"
         "switches between Indonesian and English. The padlock with a heart (top left)\n"
         "is for grown-ups: behind a sum to answer, the parents' corner sets the\n"
         "language and the parents' lock.\n"
         "\n"
         "Options:\n"
         "  --headless            no window and no sound device; sounds play silently for\n"
         "                        the length of their recording\n"
         "  --frames N            stop after frame N (30 frames a second)\n"
         "  --script FILE         scripted input ('-' reads standard input); lines are\n"
         "                        'FRAME tap OBJECT', 'FRAME tap X Y', 'FRAME back',\n"
         "                        'FRAME press OBJECT|X Y', 'FRAME move OBJECT|X Y',\n"
         "                        'FRAME release'\n"
         "  --trace FILE          write the event trace as JSON Lines ('-': standard\n"
         "                        output)\n"
         "  --seed N              seed of the random source (default: from the clock)\n"
         "  --fail-sound ASSET    that sound never starts (repeatable)\n"
         "  --display WxH         display size in pixels (default 1280x800), each side 64\n"
         "                        to 7680 and at most 7680x4320 in all; in a window, the\n"
         "                        window's size\n"
         "  --screenshot F:FILE   save what frame F shows as a PNG (repeatable)\n"
         "  --store-base URL      the store's address, https and a host name only\n"
         "                        (default " +
         store_base +
         "); the title\n"
         "                        screen's app icons open pages under it\n"
         "  --parental-lock       the parents' lock on the store links: an app icon opens\n"
         "                        the grown-ups' gate (a sum to answer on number keys),\n"
         "                        and its page only once the sum is answered. Otherwise\n"
         "                        the lock is as last set in the parents' corner, kept\n"
         "                        in the settings file (below); headless and scripted\n"
         "                        runs have it off\n"
         "  --assets DIR          the assets folder (pictures/ and sounds/); when given,\n"
         "                        no other place is tried. Otherwise: assets/ next to\n"
         "                        the program, then ../share/kenali/assets from the\n"
         "                        program's folder, then the installed copy\n"
         "  --language id|en      the language the game speaks: id (Indonesian) or en\n"
         "                        (English). Otherwise the game speaks the language last\n"
         "                        chosen (the title screen's language button, or the\n"
         "                        parents' corner), kept in\n"
         "                        $XDG_CONFIG_HOME/kenali/settings (~/.config/kenali/);\n"
         "                        headless and scripted runs speak Indonesian\n"
         "  --voice-dir DIR       the family's recordings: DIR/id/ASSET.wav and\n"
         "                        DIR/en/ASSET.wav are played in place of the built-in\n"
         "                        voice, and the parents' recordings are made there.\n"
         "                        Otherwise a game in a window uses\n"
         "                        $XDG_DATA_HOME/kenali/voice (~/.local/share/kenali/\n"
         "                        voice); headless and scripted runs use none\n"
         "  --fullscreen          fill the screen\n"
         "  -h, --help            print this and exit\n"
         "  --version             print the version and exit\n"
         "\n"
         "Environment (the options win over these):\n"
         "  KENALI_ASSETS         the assets folder, as --assets\n"
         "  KENALI_LANGUAGE       the language, as --language (empty: unset)\n"
         "  KENALI_VOICE_DIR      the family's recordings, as --voice-dir (empty: unset)\n"
         "  KENALI_STORE_BASE     the store's address, as --store-base (empty: unset)\n"
         "  KENALI_PARENTAL_LOCK  the parents' lock, as --parental-lock: 1, true, yes or\n"
         "                        on turn it on; 0, false, no or off turn it off, over\n"
         "                        the parents' corner's choice; in any case; unset, that\n"
         "                        choice decides; anything else is refused\n"
         "An option wins over its setting, which is then not read. Of an option given\n"
         "twice, each value is checked and the last counts. --help and --version always\n"
         "answer, whatever else the command line or the environment holds.\n"
         "\n"
         "Exit status: 0 when the game quit or ran its frames, 2 for a bad option or\n"
         "script line, 1 when the game cannot start (no display, no assets folder, a\n"
         "--voice-dir that is not a folder).\n"
         "The manual page: man 6 kenali\n";
}

}  // namespace kenali::runner
