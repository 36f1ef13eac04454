// The drawing of an SVG document, element by element, with how far down its view each element
// can paint, so that the document for a band of rows can leave out what never reaches the band:
// reading and flattening every shape again for every band costs more than the band's pixels.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kenali::sdl {

class SvgParts {
 public:
  // Reads the document's elements. One it cannot make out is kept in every band; a document
  // it cannot make out at all is kept whole.
  explicit SvgParts(std::string_view svg);

  // The document with the shapes (and groups of them) that can paint between top and bottom,
  // in the coordinates of its root's view box, and everything else that is not a shape (its
  // gradients, say). The shapes left out paint nothing there, so that part of the picture
  // comes out the same as from the whole document.
  std::string within(double top, double bottom) const;

 private:
  static constexpr double kEverywhere = std::numeric_limits<double>::infinity();
  struct Part {
    std::size_t begin = 0;       // the element's text, or its start tag for a group
    std::size_t end = 0;
    std::size_t close_begin = 0;  // a group's end tag
    std::size_t close_end = 0;
    double top = -kEverywhere;  // the rows it can paint on, strokes included
    double bottom = kEverywhere;
    std::vector<std::size_t> children;  // for a group: its parts
    bool group = false;
  };
  void emit(std::size_t part, double top, double bottom, std::string& into) const;

  std::string svg_;
  bool whole_ = true;            // kept as it is in every band
  std::size_t head_end_ = 0;     // just past the root's start tag
  std::size_t tail_begin_ = 0;   // at the root's end tag
  std::vector<Part> parts_;
  std::vector<std::size_t> top_level_;
};

}  // namespace kenali::sdl
