// Only the root tag is rewritten: its width, height and viewBox; everything else is kept.
#include "platform/sdl/svg_view.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace kenali::sdl {
namespace {

struct RootTag {
  std::size_t begin = 0;  // at "<svg"
  std::size_t end = 0;    // just past ">"
};

std::optional<RootTag> root_tag(std::string_view svg) {
  std::size_t at = svg.find("<svg");
  while (at != std::string_view::npos && at + 4 < svg.size()) {
    const char next = svg[at + 4];
    if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>') break;
    at = svg.find("<svg", at + 4);
  }
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t close = svg.find('>', at);
  if (close == std::string_view::npos) return std::nullopt;
  return RootTag{at, close + 1};
}

const std::regex& attribute_pattern() {
  static const std::regex pattern(R"re(([A-Za-z_][-A-Za-z0-9_:.]*)\s*=\s*("[^"]*"|'[^']*'))re");
  return pattern;
}

std::string format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

std::optional<ViewBox> view_box(std::string_view svg) {
  const auto tag = root_tag(svg);
  if (!tag) return std::nullopt;
  const std::string text(svg.substr(tag->begin, tag->end - tag->begin));
  for (std::sregex_iterator it(text.begin(), text.end(), attribute_pattern()), end; it != end;
       ++it) {
    if ((*it)[1] != "viewBox") continue;
    std::string numbers = (*it)[2].str();
    numbers = numbers.substr(1, numbers.size() - 2);
    for (char& c : numbers) {
      if (c == ',') c = ' ';
    }
    ViewBox view;
    char* next = numbers.data();
    double* fields[] = {&view.x, &view.y, &view.width, &view.height};
    for (double* field : fields) {
      char* after = nullptr;
      *field = std::strtod(next, &after);
      if (after == next) return std::nullopt;
      next = after;
    }
    if (!(view.width > 0) || !(view.height > 0)) return std::nullopt;
    return view;
  }
  return std::nullopt;
}

std::string band_of(std::string_view svg, const ViewBox& view, int width, int height,
                    int first_row, int end_row) {
  const auto tag = root_tag(svg);
  if (!tag) return std::string(svg);
  const std::string text(svg.substr(tag->begin, tag->end - tag->begin));
  std::string kept;
  for (std::sregex_iterator it(text.begin(), text.end(), attribute_pattern()), end; it != end;
       ++it) {
    const std::string name = (*it)[1];
    if (name == "width" || name == "height" || name == "viewBox") continue;
    kept += ' ' + it->str();
  }
  const double row_height = view.height / height;
  const std::string band = format(view.x) + ' ' + format(view.y + first_row * row_height) + ' ' +
                           format(view.width) + ' ' + format((end_row - first_row) * row_height);
  const bool self_closing = text.size() >= 2 && text[text.size() - 2] == '/';
  std::string root = "<svg" + kept + " viewBox=\"" + band + "\" width=\"" +
                     std::to_string(width) + "\" height=\"" +
                     std::to_string(end_row - first_row) + "\"" + (self_closing ? "/>" : ">");
  std::string result(svg.substr(0, tag->begin));
  result += root;
  result += svg.substr(tag->end);
  return result;
}

}  // namespace kenali::sdl
