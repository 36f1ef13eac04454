// Rasterizes pictures through SDL_image, as the game does, onto one PNG grid.
#pragma once

#include <string>
#include <vector>

namespace kenali::tools {

// Cells are cell_width x cell_height; a picture that fails to render leaves a magenta cell.
// Returns the number of pictures that failed, or -1 when the sheet could not be written.
int write_picture_sheet(const std::string& out_png, const std::vector<std::string>& pictures,
                        int cell_width, int cell_height, int columns);

}  // namespace kenali::tools
