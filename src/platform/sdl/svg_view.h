// The root element of an SVG document: its view box, and the document re-aimed at one band
// of it, so that a large picture can be rasterized in bands side by side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kenali::sdl {

struct ViewBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// nullopt when the document has no usable viewBox on its root element.
std::optional<ViewBox> view_box(std::string_view svg);

// The document showing only rows [first_row, end_row) of it drawn at width x height pixels,
// as a picture of exactly width x (end_row - first_row) pixels. Needs a view box.
std::string band_of(std::string_view svg, const ViewBox& view, int width, int height, int first_row,
                    int end_row);

}  // namespace kenali::sdl
