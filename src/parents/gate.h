// The grown-ups' gate: a sum of a two-digit and a one-digit number, shown in numerals, whose
// answer is typed on a pad of ten keys. A wrong key closes the gate; the right answer does what
// the gate was opened for (the parents' corner, or a store page).
//
// Why a small child does not pass it: reading numerals and adding two numbers is beyond most
// children under six; the task is drawn anew at every opening, so no sequence of taps can be
// learnt by watching; and the answer has two digits with one try, so random tapping passes one
// time in a hundred.
#pragma once

#include <array>

#include "app/grown_ups.h"
#include "core/world.h"

namespace kenali::parents {

// The task: a two-digit number and a one-digit number to add.
inline constexpr int kSmallestFirst = 12;
inline constexpr int kLargestFirst = 39;
inline constexpr int kSmallestSecond = 2;
inline constexpr int kLargestSecond = 9;

struct GateTask {
  int first;
  int second;
  int answer() const { return first + second; }
};

// Draws a task from the game's random source (a seeded run draws the same tasks).
GateTask draw_gate_task(RandomSource& random);

// Builds the gate's screen; the task is drawn as the screen starts and traced as a `gate` event.
void build_gate(World& world, app::GrownUps& grown_ups);

}  // namespace kenali::parents
