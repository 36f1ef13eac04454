// Only what decides where a shape can paint is read: its geometry, the transforms above it, and
// the widest stroke anywhere in the document (strokes are widened by that, joins and caps
// included). Every other element, and any shape read with doubt, is kept in every band.
#include "platform/sdl/svg_parts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kenali::sdl {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The rasterizer's own limit on a stroke's pointed joins, in stroke widths, unless one is given.
constexpr double kMiterLimit = 4;

// x' = a x + c y + e, y' = b x + d y + f
struct Matrix {
  // The identity by default: an element without a transform leaves its points where they are.
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Matrix times(const Matrix& m, const Matrix& n) {  // n first, then m
  return {m.a * n.a + m.c * n.b,       m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d,       m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

// Starts inside out, so that the first point added sets all four sides. One point alone makes a
// box of no size that is not empty: a flat line still has a place, which its stroke then widens.
struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Numbers as SVG writes them: "10", "-1.5e2", "1.5.5" (two numbers), "3-4" (two numbers).
class Numbers {
 public:
  explicit Numbers(std::string_view text) : text_(text) {}
  void skip_separators() {
    while (at_ < text_.size() && (space(text_[at_]) || text_[at_] == ',')) ++at_;
  }
  // Looks at one character, without reading the number. A lone "-" therefore counts as more, and
  // number() then fails on it, which tells malformed text from the end of a list.
  bool more() {
    skip_separators();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  // Gathers the characters of one number and stops at the first that cannot belong to it: "1.5.5"
  // gives 1.5 and leaves ".5" for the next call, "3-4" gives 3 and leaves "-4".
  std::optional<double> number() {
    if (!more()) return std::nullopt;
    std::string digits;
    const auto take_digits = [&] {
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        digits += text_[at_++];
      }
    };
    if (text_[at_] == '-' || text_[at_] == '+') digits += text_[at_++];
    take_digits();
    if (at_ < text_.size() && text_[at_] == '.') {
      digits += text_[at_++];
      take_digits();
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      digits += text_[at_++];
      if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) digits += text_[at_++];
      take_digits();
    }
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // The conversion must use up all that was gathered: "2em" gathers "2e" and is refused rather
    // than read as 2. A value too large for a double, such as 1e999, is refused as well.
    if (end != digits.c_str() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return value;
  }
  // An arc's flag: a single 0 or 1, which may touch what follows.
  std::optional<double> flag() {
    skip_separators();
    if (at_ >= text_.size() || (text_[at_] != '0' && text_[at_] != '1')) return std::nullopt;
    return text_[at_++] - '0';
  }
  // Takes the letter only if one is next; otherwise just separators are passed and the number
  // there can still be read.
  bool at_command(char& command) {
    skip_separators();
    if (at_ >= text_.size() || !std::isalpha(static_cast<unsigned char>(text_[at_]))) {
      return false;
    }
    command = text_[at_++];
    return true;
  }
  bool finished() {
    skip_separators();
    return at_ >= text_.size();
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Where a path's outline can lie: every point it passes through and every control point (a
// curve stays within them), and around each arc the circle that can hold it.
std::optional<Box> path_box(std::string_view d) {
  Numbers in(d);
  Box box;
  // The current point, the start of the subpath and the last control point, all in absolute
  // coordinates even when the path uses relative commands.
  double x = 0, y = 0, start_x = 0, start_y = 0, control_x = 0, control_y = 0;
  char command = 0;
  char last = 0;
  while (!in.finished()) {
    char next = 0;
    if (in.at_command(next)) {
      command = next;
    } else if (command == 0) {
      return std::nullopt;
    }
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    if (kind == 'Z') {
      x = start_x;
      y = start_y;
      last = 'Z';
      continue;
    }
    const int count = kind == 'H' || kind == 'V' ? 1
                      : kind == 'M' || kind == 'L' || kind == 'T' ? 2
                      : kind == 'S' || kind == 'Q' ? 4
                      : kind == 'C' ? 6
                      : kind == 'A' ? 7
                                    : -1;
    if (count < 0) return std::nullopt;
    // Each command takes its numbers again and again, as long as they come.
    bool once = false;
    // The first round runs even when no number follows, so that a command lacking its numbers
    // fails instead of passing for a segment.
    while (!once || in.more()) {
      once = true;
      double v[7];
      for (int i = 0; i < count; ++i) {
        // An arc's two flags may be written "01" with nothing between them, which number() would
        // take for a single value.
        const auto value = kind == 'A' && (i == 3 || i == 4) ? in.flag() : in.number();
        if (!value) return std::nullopt;
        v[i] = *value;
      }
      // Fixed before x and y change, since all the pairs of a relative curve count from where it
      // starts: from (5,5), "c 0 10 20 10 20 0" has control points (5,15) and (25,15) and ends at
      // (25,5).
      const double base_x = relative ? x : 0;
      const double base_y = relative ? y : 0;
      // A move draws nothing from the point it leaves. Adding that point would stretch "M100 100
      // L110 110" back to the origin.
      if (kind != 'M') box.add(x, y);  // where the segment starts
      switch (kind) {
        case 'M':
        case 'L':
          x = base_x + v[0];
          y = base_y + v[1];
          if (kind == 'M') {
            start_x = x;
            start_y = y;
          }
          break;
        case 'H':
          x = base_x + v[0];
          break;
        case 'V':
          y = base_y + v[0];
          break;
        case 'C':
          box.add(base_x + v[0], base_y + v[1]);
          control_x = base_x + v[2];
          control_y = base_y + v[3];
          box.add(control_x, control_y);
          x = base_x + v[4];
          y = base_y + v[5];
          break;
        case 'S':
        case 'T': {
          // The reflected control point (or, after another kind, the current point itself).
          const bool smooth = kind == 'S' ? (last == 'C' || last == 'S') : (last == 'Q' || last == 'T');
          // Mirrors the last control point through the current point: with control (10,5) and
          // current point (20,0), the reflection is (30,-5).
          const double reflected_x = smooth ? 2 * x - control_x : x;
          const double reflected_y = smooth ? 2 * y - control_y : y;
          box.add(reflected_x, reflected_y);
          if (kind == 'S') {
            control_x = base_x + v[0];
            control_y = base_y + v[1];
            box.add(control_x, control_y);
            x = base_x + v[2];
            y = base_y + v[3];
          } else {
            // Kept although T does not write it out, because a T that follows reflects this point
            // in turn.
            control_x = reflected_x;
            control_y = reflected_y;
            x = base_x + v[0];
            y = base_y + v[1];
          }
          break;
        }
        case 'Q':
          control_x = base_x + v[0];
          control_y = base_y + v[1];
          box.add(control_x, control_y);
          x = base_x + v[2];
          y = base_y + v[3];
          break;
        case 'A': {
          const double end_x = base_x + v[5];
          const double end_y = base_y + v[6];
          // The arc lies on an ellipse through both ends, which grows (keeping its shape) to
          // reach them when it is too small, or on the line between them when it is flat.
          const double most = std::max(std::abs(v[0]), std::abs(v[1]));
          const double least = std::min(std::abs(v[0]), std::abs(v[1]));
          const double chord = std::hypot(end_x - x, end_y - y);
          // Growing the ellipse until its smaller radius is half the chord is enough at any
          // rotation, so the angle in v[2] is not needed. Radii 10 and 5 with a chord of 40 give
          // 10 * 40 / 10 = 40.
          const double radius =
              least > 0 ? most * std::max(1.0, chord / (2 * least)) : chord;
          // Two points of an ellipse are at most its longest diameter apart, so a square reaching
          // that far around the start holds all of it, whichever way the flags choose.
          const double reach = 2 * radius;
          box.add(x - reach, y - reach);
          box.add(x + reach, y + reach);
          x = end_x;
          y = end_y;
          break;
        }
        default:
          return std::nullopt;
      }
      box.add(x, y);
      last = kind;
      if (kind == 'M') {
        // Further pairs after a move are lines.
        command = relative ? 'l' : 'L';
        last = 'M';
        // Back to the outer loop, where the next pair finds no letter and takes the command just
        // set: "M0 0 10 0 10 10" is a move and two lines.
        break;
      }
    }
  }
  return box;
}

// A length as the rasterizer reads it from an attribute: plain numbers only, or with "px".
std::optional<double> length(std::string_view text) {
  Numbers in(text);
  const auto value = in.number();
  if (!value) return std::nullopt;
  // Both cases of e are in the set for exponents, so "1.5e2" counts as plain. The first character
  // outside it begins the unit: "12px" gives 12, while "50%" is refused and left to the caller to
  // treat as unknown.
  const std::size_t at = text.find_first_not_of("0123456789+-.eE \t\r\n");
  if (at == std::string_view::npos) return value;
  std::string_view unit = text.substr(at);
  while (!unit.empty() && space(unit.back())) unit.remove_suffix(1);
  if (unit == "px") return value;
  return std::nullopt;
}

// Multiplies the steps in the order written, so the last one acts on a point first:
// "translate(10,0) scale(2)" takes x = 3 to 16. Empty text gives the identity, and a step that
// cannot be read refuses the whole list.
std::optional<Matrix> transform_of(std::string_view text) {
  Matrix m;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && (space(text[at]) || text[at] == ',')) ++at;
    if (at >= text.size()) return m;
    const std::size_t open = text.find('(', at);
    const std::size_t close = text.find(')', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
      return std::nullopt;
    }
    std::string_view name = text.substr(at, open - at);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    Numbers in(text.substr(open + 1, close - open - 1));
    std::vector<double> v;
    while (in.more()) {
      const auto value = in.number();
      if (!value) return std::nullopt;
      v.push_back(*value);
    }
    // Something other than a number stood between the parentheses.
    if (!in.finished()) return std::nullopt;
    Matrix step;
    const auto radians = [](double degrees) { return degrees * kPi / 180; };
    if (name == "translate" && (v.size() == 1 || v.size() == 2)) {
      step.e = v[0];
      step.f = v.size() == 2 ? v[1] : 0;
    } else if (name == "scale" && (v.size() == 1 || v.size() == 2)) {
      step.a = v[0];
      // One factor scales both axes, whereas a single translate value above moves x alone.
      step.d = v.size() == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (v.size() == 1 || v.size() == 3)) {
      const double cos = std::cos(radians(v[0]));
      const double sin = std::sin(radians(v[0]));
      step = {cos, sin, -sin, cos, 0, 0};
      if (v.size() == 3) {
        // Moves the centre to the origin, turns, and moves it back: rotate(90,10,0) takes (20,0)
        // to (10,10).
        step = times(times(Matrix{1, 0, 0, 1, v[1], v[2]}, step), Matrix{1, 0, 0, 1, -v[1], -v[2]});
      }
    } else if (name == "matrix" && v.size() == 6) {
      step = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "skewX" && v.size() == 1) {
      step.c = std::tan(radians(v[0]));
    } else if (name == "skewY" && v.size() == 1) {
      step.b = std::tan(radians(v[0]));
    } else {
      return std::nullopt;
    }
    m = times(m, step);
    at = close + 1;
  }
}

// Names and values here and in Tag are views into the scanned text, which must outlive them.
// Entities in values are not decoded.
struct Attribute {
  std::string_view name;
  std::string_view value;
};

struct Tag {
  std::string_view name;
  std::vector<Attribute> attributes;
  bool closing = false;       // </name>
  bool self_closing = false;  // <name ... />
  std::size_t end = 0;        // just past '>'
};

// The tag starting at text[at] == '<' (not a comment).
std::optional<Tag> read_tag(std::string_view text, std::size_t at) {
  Tag tag;
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const std::size_t name_begin = i;
  while (i < text.size() && !space(text[i]) && text[i] != '>' && text[i] != '/') ++i;
  tag.name = text.substr(name_begin, i - name_begin);
  if (tag.name.empty()) return std::nullopt;
  while (i < text.size()) {
    while (i < text.size() && space(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '>') {
      tag.end = i + 1;
      return tag;
    }
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
      tag.self_closing = true;
      tag.end = i + 2;
      return tag;
    }
    const std::size_t attribute_begin = i;
    while (i < text.size() && text[i] != '=' && !space(text[i]) && text[i] != '>') ++i;
    const std::string_view name = text.substr(attribute_begin, i - attribute_begin);
    while (i < text.size() && space(text[i])) ++i;
    if (i >= text.size() || text[i] != '=' || name.empty()) return std::nullopt;
    ++i;
    while (i < text.size() && space(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    // Looks for the same kind of quote that opened the value, so a '>' or the other quote inside
    // it does not end the tag.
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    tag.attributes.push_back({name, text.substr(i + 1, close - i - 1)});
    i = close + 1;
  }
  return std::nullopt;
}

// Absent and empty differ: nullopt lets the caller keep what was inherited or use a default.
std::optional<std::string_view> attribute(const Tag& tag, std::string_view name) {
  for (const Attribute& a : tag.attributes) {
    if (a.name == name) return a.value;
  }
  return std::nullopt;
}

// The place of the next tag from at on, past comments and declarations; npos if none.
std::size_t next_tag(std::string_view text, std::size_t at) {
  while (true) {
    at = text.find('<', at);
    if (at == std::string_view::npos) return at;
    // Tested before the plain "<!" below, which would also match a comment but end it at the first
    // '>' inside.
    if (text.compare(at, 4, "<!--") == 0) {
      const std::size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return end;
      at = end + 3;
    } else if (text.compare(at, 2, "<!") == 0 || text.compare(at, 2, "<?") == 0) {
      const std::size_t end = text.find('>', at);
      if (end == std::string_view::npos) return end;
      at = end + 1;
    } else {
      return at;
    }
  }
}

// Past the end tag of the element whose start tag ends at `at`; npos if there is none.
std::size_t past_element(std::string_view text, std::size_t at) {
  int depth = 1;
  while (depth > 0) {
    at = next_tag(text, at);
    if (at == std::string_view::npos) return at;
    const auto tag = read_tag(text, at);
    if (!tag) return std::string_view::npos;
    if (tag->closing) {
      --depth;
    } else if (!tag->self_closing) {
      ++depth;
    }
    at = tag->end;
  }
  return at;
}

// Where a shape's geometry lies in its own coordinates; nullopt when it cannot be read, an
// empty box when the element is not a shape.
std::optional<Box> shape_box(const Tag& tag) {
  const auto number = [&](std::string_view name) -> std::optional<double> {
    const auto value = attribute(tag, name);
    // A missing attribute counts as 0, but one that is present and unreadable makes the whole
    // shape unknown.
    return value ? length(*value) : std::optional<double>(0.0);
  };
  Box box;
  if (tag.name == "path") {
    const auto d = attribute(tag, "d");
    // A path without data draws nothing, which is a certain answer and not a doubtful one.
    return d ? path_box(*d) : std::optional<Box>(box);
  }
  if (tag.name == "rect") {
    const auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
    if (!x || !y || !w || !h) return std::nullopt;
    box.add(*x, *y);
    box.add(*x + *w, *y + *h);
  } else if (tag.name == "circle" || tag.name == "ellipse") {
    const bool circle = tag.name == "circle";
    const auto x = number("cx"), y = number("cy");
    const auto rx = number(circle ? "r" : "rx"), ry = number(circle ? "r" : "ry");
    if (!x || !y || !rx || !ry) return std::nullopt;
    box.add(*x - std::abs(*rx), *y - std::abs(*ry));
    box.add(*x + std::abs(*rx), *y + std::abs(*ry));
  } else if (tag.name == "line") {
    const auto x1 = number("x1"), y1 = number("y1"), x2 = number("x2"), y2 = number("y2");
    if (!x1 || !y1 || !x2 || !y2) return std::nullopt;
    box.add(*x1, *y1);
    box.add(*x2, *y2);
  } else if (tag.name == "polyline" || tag.name == "polygon") {
    Numbers in(attribute(tag, "points").value_or(""));
    while (in.more()) {
      const auto x = in.number();
      const auto y = in.number();
      // An odd count of numbers ends here, with an x that has no y.
      if (!x || !y) return std::nullopt;
      box.add(*x, *y);
    }
    if (!in.finished()) return std::nullopt;
  }
  return box;
}

// Must be asked before trusting an empty box from shape_box(), which gives one for other elements
// too: without it, a text would count as drawing nothing and drop out of the bands.
bool is_shape(std::string_view name) {
  return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
         name == "line" || name == "polyline" || name == "polygon";
}

}  // namespace

// Reads the document twice: first for styles and the largest miter limit, then to cut it into
// parts with the rows they reach. The second pass keeps the open groups on a stack, so that a part
// gets the transforms and stroke above it. Whatever it cannot follow makes it return early, before
// whole_ is cleared.
SvgParts::SvgParts(std::string_view svg) : svg_(svg) {
  const std::string_view text = svg_;
  // The root, as svg_view finds it: the first "<svg" followed by a space or its end.
  std::size_t root = next_tag(text, 0);
  std::optional<Tag> root_tag;
  while (root != std::string_view::npos) {
    root_tag = read_tag(text, root);
    if (!root_tag) return;
    if (!root_tag->closing && root_tag->name == "svg") break;
    root = next_tag(text, root_tag->end);
  }
  if (root == std::string_view::npos || root_tag->self_closing) return;
  head_end_ = root_tag->end;

  // Pointed joins reach out from a stroke's corners by up to half the miter limit in widths.
  double miter = kMiterLimit;
  for (std::size_t at = next_tag(text, 0); at != std::string_view::npos;) {
    const auto tag = read_tag(text, at);
    if (!tag || tag->name == "style") return;  // styles are not read here
    for (const Attribute& a : tag->attributes) {
      // A style could set a stroke or transform that the walk below, which reads plain attributes,
      // would miss.
      if (a.name == "style") return;
      if (a.name != "stroke-miterlimit") continue;
      const auto value = length(a.value);
      if (!value) return;
      // The largest limit serves for all strokes, and it does not go below the default: a limit of
      // 2 leaves 4, one of 10 raises it to 10.
      miter = std::max(miter, std::abs(*value));
    }
    at = next_tag(text, tag->end);
  }

  // What a group hands down to its parts.
  struct Open {
    std::size_t part;  // npos for the root
    Matrix matrix;
    bool stroked = false;
    double stroke_width = 1;
  };
  // The identity matrix means that rows are measured in the root's own units; its viewBox is not
  // applied here.
  Open root_paint{std::string::npos, Matrix{}};
  if (const auto paint = attribute(*root_tag, "stroke")) root_paint.stroked = *paint != "none";
  if (const auto width = attribute(*root_tag, "stroke-width")) {
    const auto value = length(*width);
    // This width is handed down to the parts, so there is no single one to mark as unknown.
    if (!value) return;
    root_paint.stroke_width = std::abs(*value);
  }
  std::vector<Open> open{root_paint};
  std::size_t at = head_end_;
  while (true) {
    at = next_tag(text, at);
    if (at == std::string_view::npos) return;
    const auto tag = read_tag(text, at);
    if (!tag) return;
    if (tag->closing) {
      const Open closed = open.back();
      open.pop_back();
      // The stack began with the root, so emptying it means that the root's own end tag has come.
      if (open.empty()) {
        if (tag->name != "svg") return;
        tail_begin_ = at;
        break;
      }
      Part& group = parts_[closed.part];
      // Only a g was pushed as a group, so another name here means that the tags do not nest.
      if (tag->name != "g") return;
      group.close_begin = at;
      group.close_end = tag->end;
      // A group reaches as far as its parts.
      group.top = kEverywhere;
      group.bottom = -kEverywhere;
      for (std::size_t child : group.children) {
        group.top = std::min(group.top, parts_[child].top);
        group.bottom = std::max(group.bottom, parts_[child].bottom);
      }
      at = tag->end;
      continue;
    }
    Part part;
    part.begin = at;
    part.end = tag->end;
    const Matrix& above = open.back().matrix;
    Matrix matrix = above;
    // Turned off by a stroke width or transform that cannot be read; the element then keeps the
    // reach that a new Part has.
    bool known = true;
    bool stroked = open.back().stroked;
    double stroke_width = open.back().stroke_width;
    if (const auto paint = attribute(*tag, "stroke")) stroked = *paint != "none";
    if (const auto width = attribute(*tag, "stroke-width")) {
      const auto value = length(*width);
      if (value) {
        stroke_width = std::abs(*value);
      } else {
        known = false;
      }
    }
    if (const auto own = attribute(*tag, "transform")) {
      const auto parsed = transform_of(*own);
      if (parsed) {
        matrix = times(above, *parsed);
      } else {
        known = false;
      }
    }
    // A group whose transform or stroke width is unknown is not opened: its parts could not be
    // placed, so it is kept as one piece up to its end tag. A self-closing one has no end tag to
    // wait for.
    const bool group = tag->name == "g" && !tag->self_closing && known;
    if (!group && !tag->self_closing) {
      // Takes in everything nested, such as a title inside a path, so the walk goes on after it
      // and the nested tags do not become parts.
      part.end = past_element(text, tag->end);
      if (part.end == std::string_view::npos) return;
    }
    if (group) {
      part.group = true;
    } else if (known && is_shape(tag->name)) {
      const auto box = shape_box(*tag);
      if (box && box->empty()) {
        part.top = kEverywhere;  // draws nothing
        part.bottom = -kEverywhere;
      } else if (box) {
        // The width may be inherited. Half the miter limit covers the pointed joins, and one more
        // width leaves room: width 2 with limit 4 widens by 2 * (2 + 1) = 6. This is added before
        // the matrix, so that a scale enlarges it too.
        const double stroke = stroked ? stroke_width * (miter / 2 + 1) : 0;
        part.top = kEverywhere;
        part.bottom = -kEverywhere;
        // After a turn or a skew, any corner may be the highest or lowest, so all four are tried;
        // x matters just for its share in the row. Under "translate(0,5) scale(2)", a box from y
        // 10 to 20 widened by 6 spans 4 to 26 and reaches from 13 to 57.
        for (double x : {box->x0 - stroke, box->x1 + stroke}) {
          for (double y : {box->y0 - stroke, box->y1 + stroke}) {
            const double down = matrix.b * x + matrix.d * y + matrix.f;
            part.top = std::min(part.top, down);
            part.bottom = std::max(part.bottom, down);
          }
        }
      }
    }
    // Parts refer to each other by index, which still holds after parts_ grows.
    const std::size_t index = parts_.size();
    parts_.push_back(part);
    if (open.back().part == std::string::npos) {
      top_level_.push_back(index);
    } else {
      parts_[open.back().part].children.push_back(index);
    }
    if (group) {
      open.push_back({index, matrix, stroked, stroke_width});
      // Goes on right after the start tag, so that the group's content is read into parts of its
      // own.
      at = tag->end;
    } else {
      at = part.end;
    }
  }
  // Reached only when the root's end tag was found and everything before it was followed. While
  // whole_ is set, within() returns the complete document.
  whole_ = false;
}

// Copies a part if it touches the band, edges included. A group's own tags go around whichever of
// its parts remain, so that they keep its transform and paint, and document order is kept, so
// overlapping shapes still cover each other as before.
void SvgParts::emit(std::size_t index, double top, double bottom, std::string& into) const {
  const Part& part = parts_[index];
  if (!(part.bottom >= top && part.top <= bottom)) return;
  into.append(svg_, part.begin, part.end - part.begin);
  if (!part.group) return;
  for (std::size_t child : part.children) emit(child, top, bottom, into);
  into.append(svg_, part.close_begin, part.close_end - part.close_begin);
}

// The band is a document of its own: all up to the end of the root's start tag, the parts that
// reach it, and the rest from the root's end tag. top and bottom are in the root's units: with
// parts at 0 to 10 and 50 to 60, a band from 20 to 55 keeps the second.
std::string SvgParts::within(double top, double bottom) const {
  if (whole_) return svg_;
  std::string band(svg_, 0, head_end_);
  for (std::size_t part : top_level_) emit(part, top, bottom, band);
  band.append(svg_, tail_begin_, std::string::npos);
  return band;
}

}  // namespace kenali::sdl
