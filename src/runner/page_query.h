// The runner in a web page: the page address's query parameters, mapped onto the same options
// and script as the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/options.h"
#include "runner/script.h"

namespace kenali::runner {

struct PageRun {
  Options options;
  std::vector<ScriptEvent> script;
  bool display_given = false;  // else the game fills the page
  bool script_given = false;   // a scripted run: it speaks the language of its parameters alone
  // The page's drawn Back key forced on or off; unset: as the device needs it.
  std::optional<bool> back_key;
  std::string error;  // empty on success; else one message naming the parameter
};

// query: the address's query part, with or without its leading '?'. Parameters: frames=N,
// seed=S, script=TEXT (the lines of a script file), fail-sound=ASSET (each one adds a sound),
// display=WxH, trace=1|0, parental-lock=1|0, language=CODE, back-key=1|0 (the page's own,
// with no command-line option). Any parameter may repeat: every value is checked, and the last
// one counts.
PageRun parse_page_query(std::string_view query);

// Percent-decoding of one query part, '+' as a space; false for a broken escape.
bool decode_query_part(std::string_view text, std::string& out);

}  // namespace kenali::runner
