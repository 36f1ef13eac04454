// Each parameter becomes the command-line option of the same name, so the page and the command
// line check values in one place and say the same about them.
#include "runner/page_query.h"

#include <map>
#include <optional>
#include <sstream>

namespace kenali::runner {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parameters that take a value, and the switches (1: on, 0: off).
bool takes_value(std::string_view name) {
  return name == "frames" || name == "seed" || name == "fail-sound" || name == "display" ||
         name == "language";
}
bool is_switch(std::string_view name) {
  return name == "trace" || name == "parental-lock" || name == "back-key";
}

}  // namespace

bool decode_query_part(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      if (i + 2 >= text.size()) return false;
      const int high = hex_digit(text[i + 1]);
      const int low = hex_digit(text[i + 2]);
      if (high < 0 || low < 0) return false;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return true;
}

PageRun parse_page_query(std::string_view query) {
  PageRun run;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  struct Parameter {
    std::string name;
    std::vector<std::string> args;  // its command-line form
  };
  std::vector<Parameter> parameters;
  std::optional<ParsedScript> script;
  std::map<std::string, bool, std::less<>> switches;
  auto fail = [&](std::string message) {
    run.error = std::move(message);
    return run;
  };
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    std::string name;
    std::string value;
    if (!decode_query_part(part.substr(0, eq), name)) {
      return fail("a parameter's name has a broken %-escape");
    }
    if (eq == std::string_view::npos) return fail("parameter '" + name + "' needs a value");
    if (!decode_query_part(part.substr(eq + 1), value)) {
      return fail("parameter '" + name + "': its value has a broken %-escape");
    }
    // Every value of a parameter given twice is checked; the last one counts.
    if (name == "script") {
      std::istringstream in(value);
      ParsedScript parsed = parse_script(in);
      if (!parsed.error.empty()) return fail("parameter 'script': " + parsed.error);
      script = std::move(parsed);
      run.script_given = true;
    } else if (takes_value(name)) {
      if (name == "display") run.display_given = true;
      parameters.push_back({name, {"--" + name, value}});
    } else if (is_switch(name)) {
      if (value != "0" && value != "1") {
        return fail("parameter '" + name + "' takes 1 or 0, not '" + value + "'");
      }
      if (name == "back-key") {
        run.back_key = value == "1";  // the page's own: no command-line option
      } else {
        switches[name] = value == "1";
      }
    } else {
      return fail("unknown parameter '" + name +
                  "' (frames, seed, script, fail-sound, display, trace, parental-lock, language, "
                  "back-key)");
    }
  }
  for (const auto& [name, on] : switches) {
    if (!on) continue;
    if (name == "trace") {
      parameters.push_back({name, {"--trace", "-"}});
    } else {
      parameters.push_back({name, {"--" + name}});
    }
  }
  std::vector<std::string_view> all;
  for (const Parameter& parameter : parameters) {
    // Checked one at a time, so that a message names the parameter it is about.
    const std::vector<std::string_view> one(parameter.args.begin(), parameter.args.end());
    const ParsedOptions checked = parse_options(one, nullptr);
    if (!checked.error.empty()) return fail("parameter '" + parameter.name + "': " + checked.error);
    all.insert(all.end(), one.begin(), one.end());
  }
  ParsedOptions parsed = parse_options(all, nullptr);
  if (!parsed.error.empty()) return fail(parsed.error);
  run.options = std::move(parsed.options);
  if (script) run.script = std::move(script->events);
  // parental-lock=0 says "off" over a stored choice, as KENALI_PARENTAL_LOCK=0 does.
  if (const auto lock = switches.find("parental-lock"); lock != switches.end() && !lock->second) {
    run.options.parental_lock = false;
  }
  return run;
}

}  // namespace kenali::runner
