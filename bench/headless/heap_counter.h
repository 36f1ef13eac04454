// Live heap use of the whole program, counted by its replaced operator new and delete.
#pragma once

#include <cstddef>

namespace kenali::bench {

struct HeapUse {
  std::size_t bytes;
  std::size_t blocks;
};

HeapUse heap_in_use();

}  // namespace kenali::bench
