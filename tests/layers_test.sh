#!/usr/bin/env bash
# tools/check_layers on a small tree of its own: it reads both forms of #include, finds a project
# header named with <...>, and refuses any SDL header in the game's own layers.
# Usage: layers_test.sh PYTHON CHECK_LAYERS
set -uo pipefail
python=$1
tool=$2
src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

put() { mkdir -p "$(dirname "$src/$1")"; printf '%s\n' "$2" >"$src/$1"; }
put platform/sdl/window.h '#include <SDL.h>
#include "SDL_mixer.h"
#include "core/world.h"'
put core/world.h '#include <vector>
#include <sys/stat.h>'
put core/clock.h '#include <SDL.h>'
put modes/tap.cpp '#include "SDL_mixer.h"'
put screens/all.cpp '  #  include <SDL2/SDL_image.h>'
put app/shell.cpp '#include <platform/sdl/window.h>'
put decor/burst.cpp '#include "core/world.h"
#include <core/world.h>'

out=$("$python" "$tool" "$src" 2>/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
expected='app/shell.cpp:1: app includes platform/sdl/window.h (platform/sdl)
core/clock.h:1: core includes the SDL header SDL.h
modes/tap.cpp:1: modes includes the SDL header SDL_mixer.h
screens/all.cpp:1: screens includes the SDL header SDL2/SDL_image.h'
[ "$out" = "$expected" ] || { fail "the faults found:"; echo "$out"; }

rm "$src/core/clock.h" "$src/modes/tap.cpp" "$src/screens/all.cpp" "$src/app/shell.cpp"
"$python" "$tool" "$src" >/dev/null || fail "a clean tree is refused"

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "check_layers reads both forms and keeps SDL out of the game's layers"
