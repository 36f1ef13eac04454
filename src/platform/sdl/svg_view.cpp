// Only the root tag is rewritten: its width, height and viewBox; everything else is kept.
#include "platform/sdl/svg_view.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kenali::sdl {
namespace {

// Finds the root tag of an SVG text, reads its view box and writes the tag anew for one band of
// rows. Both view_box and band_of get the tag's range from root_tag and pass that slice to
// attributes. What attributes returns are views into the caller's text, so that text must outlive
// them. The ViewBox that view_box reads is what band_of divides into rows; no state is kept
// between calls.
struct RootTag {
  std::size_t begin = 0;  // at "<svg"
  std::size_t end = 0;    // just past ">"
};

std::optional<RootTag> root_tag(std::string_view svg) {
  std::size_t at = svg.find("<svg");
  // The character after "<svg" must end the name, so a longer name such as "<svgx" is passed over.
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

struct Attribute {
  std::string_view name;
  std::string_view value;  // without its quotes
  std::string_view whole;  // name="value" as written
};

// The attributes of a tag written as <svg name="value" name='value' ...>.
std::vector<Attribute> attributes(std::string_view tag) {
  std::vector<Attribute> found;
  std::size_t at = 4;  // past "<svg"
  const auto space = [&](std::size_t i) {
    return i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]));
  };
  while (at < tag.size()) {
    while (space(at)) ++at;
    const std::size_t start = at;
    while (at < tag.size() && tag[at] != '=' && tag[at] != '>' && tag[at] != '/' && !space(at)) {
      ++at;
    }
    const std::string_view name = tag.substr(start, at - start);
    while (space(at)) ++at;
    if (name.empty() || at >= tag.size() || tag[at] != '=') {
      ++at;
      continue;
    }
    ++at;
    while (space(at)) ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) continue;
    const char quote = tag[at];
    // The value ends at the same kind of quote that opened it, so it may contain the other kind.
    // If none follows, the attributes found so far are returned.
    const std::size_t close = tag.find(quote, at + 1);
    if (close == std::string_view::npos) break;
    found.push_back(
        {name, tag.substr(at + 1, close - at - 1), tag.substr(start, close + 1 - start)});
    at = close + 1;
  }
  return found;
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
  for (const Attribute& attribute : attributes(svg.substr(tag->begin, tag->end - tag->begin))) {
    if (attribute.name != "viewBox") continue;
    std::string numbers(attribute.value);
    // strtod stops at a comma but skips spaces, so "0,0,100,50" is read as "0 0 100 50".
    for (char& c : numbers) {
      if (c == ',') c = ' ';
    }
    ViewBox view;
    char* next = numbers.data();
    double* fields[] = {&view.x, &view.y, &view.width, &view.height};
    for (double* field : fields) {
      char* after = nullptr;
      *field = std::strtod(next, &after);
      // No progress means fewer than four numbers.
      if (after == next) return std::nullopt;
      next = after;
    }
    // Negated comparisons also turn away NaN, which strtod can read.
    if (!(view.width > 0) || !(view.height > 0)) return std::nullopt;
    return view;
  }
  return std::nullopt;
}

std::string band_of(std::string_view svg, const ViewBox& view, int width, int height, int first_row,
                    int end_row) {
  const auto tag = root_tag(svg);
  if (!tag) return std::string(svg);
  const std::string_view text = svg.substr(tag->begin, tag->end - tag->begin);
  std::string kept;
  for (const Attribute& attribute : attributes(text)) {
    // These three are written anew below, and XML forbids an attribute twice on one tag.
    if (attribute.name == "width" || attribute.name == "height" || attribute.name == "viewBox") {
      continue;
    }
    kept += ' ';
    kept += attribute.whole;
  }
  // View units per pixel row, so height must not be 0. With a view box of 0 0 100 50 drawn 200
  // high, a row is 0.25 units, and rows 50 to 100 give the band 0 12.5 100 12.5 with height 50.
  const double row_height = view.height / height;
  const std::string band = format(view.x) + ' ' + format(view.y + first_row * row_height) + ' ' +
                           format(view.width) + ' ' + format((end_row - first_row) * row_height);
  // A self-closed root has no end tag, so it must stay self-closed.
  const bool self_closing = text.size() >= 2 && text[text.size() - 2] == '/';
  std::string root = "<svg" + kept + " viewBox=\"" + band + "\" width=\"" + std::to_string(width) +
                     "\" height=\"" + std::to_string(end_row - first_row) + "\"" +
                     (self_closing ? "/>" : ">");
  std::string result(svg.substr(0, tag->begin));
  result += root;
  result += svg.substr(tag->end);
  return result;
}

}  // namespace kenali::sdl
