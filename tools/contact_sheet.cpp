// Renders any pictures, the way the game rasterizes them, onto one PNG grid.
// Usage: contact_sheet OUT.png CELL COLUMNS PICTURE...   (CELL is W or WxH pixels)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_sheet.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: contact_sheet OUT.png CELL COLUMNS PICTURE...  (CELL: W or WxH)\n");
    return 2;
  }
  int cell = 0;
  int cell_h = 0;
  if (std::sscanf(argv[2], "%dx%d", &cell, &cell_h) < 2) cell_h = cell;
  const int columns = std::atoi(argv[3]);
  if (cell < 8 || cell > 4096 || cell_h < 8 || cell_h > 4096 || columns < 1 || columns > 64) {
    std::fprintf(stderr, "contact_sheet: bad cell size or column count\n");
    return 2;
  }
  const int failed = kenali::tools::write_picture_sheet(
      argv[1], std::vector<std::string>(argv + 4, argv + argc), cell, cell_h, columns);
  return failed == 0 ? 0 : 1;
}
