// The family's voice, behind the parents' corner: rm_suara chooses a category or the general
// lines; each category's screen shows its twelve pictures and, for the one chosen, its name and
// its question; rm_suara_umum holds benar, salah and the greeting. Every line of the language in
// force has a record button (a tap starts, a tap stops, and it stops by itself at the line's
// budget), a play button and a button back to the built-in voice. Pictures only.
#pragma once

#include "content/catalogue.h"
#include "core/world.h"

namespace kenali::parents {

void build_voice_choice(World& world);
void build_voice_category(World& world, const content::Category& category);
void build_voice_general(World& world);

}  // namespace kenali::parents
