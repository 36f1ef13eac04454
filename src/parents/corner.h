// The parents' corner, behind the gate: the language (the two flags), the parents' lock on the
// store links, the family's voice, and the way back to the title. Pictures only.
#pragma once

#include "app/grown_ups.h"
#include "core/world.h"

namespace kenali::parents {

void build_corner(World& world, app::GrownUps& grown_ups);

}  // namespace kenali::parents
