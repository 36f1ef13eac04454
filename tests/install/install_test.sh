#!/usr/bin/env bash
# Installs the game the way a user or a packager would, checks what was installed, and runs the
# installed copy with no help from the build tree.
#   install_test.sh prefix BUILD_DIR   cmake --install under a prefix of our own, with DESTDIR
#   install_test.sh deb BUILD_DIR      the Debian package, unpacked into a temporary root
#                                      (KENALI_TEST_DPKG=1, as root: also dpkg -i and dpkg -r)
set -uo pipefail
mode=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
app=id.kenali.Kenali
unset KENALI_ASSETS KENALI_STORE_BASE

case "$mode" in
  prefix)
    prefix=/opt/kenali-test
    DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
    ;;
  deb)
    prefix=/usr
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
      { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
    debs=("$work"/package/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single .deb"; exit 1; }
    deb=${debs[0]}
    # A fresh Debian 12 brings the rest: only the SDL2 runtime and the C and C++ runtime.
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    allowed=" libc6 libgcc-s1 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 "
    names=$(echo "$depends" | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/:any//' -e 's/ //g' | sort -u)
    for name in $names; do
      [[ "$allowed" == *" $name "* ]] || fail "the package depends on $name"
    done
    for name in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0; do
      grep -qx "$name" <<<"$names" || fail "the package does not depend on $name"
    done
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
    # lintian finds no error; what else it says is printed for whoever reads the log.
    if command -v lintian >/dev/null; then
      lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1
      status=$?
      grep -v "running with root privileges" "$work/lintian.log" | sed 's/^/lintian: /'
      [ "$status" -eq 0 ] || fail "lintian found errors in the package (exit status $status)"
    else
      fail "lintian is not installed (scripts/install-deps test installs it)"
    fi
    dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
    ;;
  *) echo "usage: install_test.sh prefix|deb BUILD_DIR" >&2; exit 2 ;;
esac

root=$work/root
top=$root$prefix
kenali=$top/games/kenali

# Everything lands under the prefix, in the places desktops and package tools look.
for file in games/kenali share/kenali/assets/pictures/ui/icon.svg share/kenali/assets/sounds/benar.ogg \
            share/kenali/assets/sounds/en/benar.ogg \
            share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
            share/icons/hicolor/scalable/apps/$app.svg share/man/man6/kenali.6.gz \
            share/doc/kenali/copyright share/doc/kenali/changelog.Debian.gz; do
  [ -f "$top/$file" ] || fail "$prefix/$file is not installed"
done
[ -x "$kenali" ] || fail "$prefix/games/kenali is not executable"
outside=$(find "$root" \( -type f -o -type l \) ! -path "$top/*" | sed "s|^$root||")
[ -z "$outside" ] || fail "installed outside $prefix: $outside"
[ ! -e "$top/games/assets" ] || fail "the build tree's assets link was installed"
for size in 48 64 128 256; do
  png=$top/share/icons/hicolor/${size}x$size/apps/$app.png
  file -b "$png" 2>/dev/null | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x$size icon is not a $size x $size PNG: $(file -b "$png" 2>&1)"
done
for gz in man/man6/kenali.6.gz doc/kenali/changelog.Debian.gz; do
  gzip -t "$top/share/$gz" 2>/dev/null || fail "$prefix/share/$gz is not gzip data"
done

# The desktop entry starts the installed program, wherever the prefix is; both files validate.
grep -qx "Exec=$prefix/games/kenali" "$top/share/applications/$app.desktop" ||
  fail "the desktop entry does not start $prefix/games/kenali: $(grep ^Exec "$top/share/applications/$app.desktop")"
"$here/validate_metadata.sh" "$top/share/applications/$app.desktop" "$top/share/metainfo/$app.metainfo.xml" ||
  fail "the installed metadata does not validate"
# Both languages the game speaks, in the words of each locale; a search in Indonesian finds the
# English keywords too.
entry=$top/share/applications/$app.desktop
for line in 'Comment=.*Indonesian.*English' 'Comment\[id\]=.*bahasa Indonesia.*bahasa Inggris' \
            'Keywords=.*Indonesian;.*English;' 'Keywords\[id\]=.*bahasa Indonesia;.*bahasa Inggris;'; do
  grep -q "^$line" "$entry" || fail "the desktop entry has no line matching '$line'"
done
english=$(sed -n 's/^Keywords=//p' "$entry" | tr ';' '\n' | sed '/^$/d')
indonesian=$(sed -n 's/^Keywords\[id\]=//p' "$entry" | tr ';' '\n')
while read -r keyword; do
  grep -qxF -- "$keyword" <<<"$indonesian" || fail "Keywords[id] lacks the English keyword '$keyword'"
done <<<"$english"

# The installed copy runs from any folder, by its path or by its name on PATH, and draws.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
"$kenali" --headless --frames 60 || fail "$prefix/games/kenali --headless --frames 60 exited $?"
PATH="$top/games:$PATH" kenali --headless --frames 60 || fail "kenali on PATH exited $?"
printf '10 tap start_button\n' >"$work/start.script"
"$kenali" --headless --seed 1 --frames 45 --script "$work/start.script" \
  --screenshot "40:$work/menu.png" || fail "the screenshot run exited $?"
file -b "$work/menu.png" 2>/dev/null | grep -q "PNG image data, 1280 x 800," ||
  fail "the installed copy drew no 1280x800 screenshot"

# Moved elsewhere as a whole, it still finds its assets: no path is baked in.
mv "$root" "$work/moved"
"$work/moved$prefix/games/kenali" --headless --frames 60 || fail "the moved copy exited $?"
mv "$work/moved" "$root"

if [ "$mode" = deb ] && [ "${KENALI_TEST_DPKG:-0}" = 1 ] && [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb" >/dev/null || fail "dpkg -i"
  /usr/games/kenali --headless --frames 60 || fail "/usr/games/kenali exited $?"
  dpkg -r kenali >/dev/null || fail "dpkg -r"
fi

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "the $mode install checks passed"
