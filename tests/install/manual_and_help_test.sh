#!/usr/bin/env bash
# The manual page and --help tell the same story: the same options as the parser accepts, the
# Back keys and when Back is ignored, how to quit, the store base and the assets settings. The manual page is clean roff.
#   manual_and_help_test.sh KENALI MANUAL_PAGE OPTIONS_SOURCE
set -uo pipefail
kenali=$1
manual=$2
options_source=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$kenali" --help) || fail "kenali --help exited $?"
# Rendered, so that roff's \- and font changes read as plain text.
page=$(LC_ALL=C.UTF-8 groff -man -Tascii -P-cbou -rHY=0 -rLL=200n -ww "$manual" 2>"${TMPDIR:-/tmp}/kenali-roff.$$")
warnings=$(cat "${TMPDIR:-/tmp}/kenali-roff.$$"); rm -f "${TMPDIR:-/tmp}/kenali-roff.$$"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"

# Option names at the start of an entry: "  --frames N ..." in --help, "--frames N" in the page.
option_names() { grep -Eo '^ {0,8}(-h, )?--[a-z-]+(, --[a-z-]+)?' | grep -Eo -- '-?-[a-z-]+' | sort -u; }
parsed=$(grep -Eo 'arg == "-[^"]+"' "$options_source" | grep -Eo -- '-[^"]+' | sort -u)
in_help=$(option_names <<<"$help")
in_page=$(sed -n '/^OPTIONS/,/^ENVIRONMENT/p' <<<"$page" | option_names)
[ -n "$parsed" ] || fail "no options found in $options_source"
[ "$in_help" = "$parsed" ] ||
  fail "--help and the parser differ: $(diff <(echo "$in_help") <(echo "$parsed") | grep '^[<>]' | tr '\n' ' ')"
[ "$in_page" = "$parsed" ] ||
  fail "the manual page and the parser differ: $(diff <(echo "$in_page") <(echo "$parsed") | grep '^[<>]' | tr '\n' ' ')"

# What a parent and a packager need, in both.
default_store=$(grep -Eo 'kDefaultStoreBase = "[^"]+"' "$(dirname "$options_source")/../decor/promo_button.h" |
                grep -Eo 'https://[^"]+')
help_text=$(tr -s ' \n' ' ' <<<"$help")
page_text=$(tr -s ' \n' ' ' <<<"$page")
for needle in Backspace Escape "benar or salah" "Back is ignored" "title screen" "close the window|closing the window" KENALI_STORE_BASE \
              KENALI_ASSETS "https and a host name only" "$default_store" "share/kenali/assets" \
              KENALI_LANGUAGE "kenali/settings" "language button" "7680x4320" \
              "1, true, yes or on" "0, false, no or off" "in any case" "always answer" \
              "each value is checked and the last counts"; do
  grep -Eq -- "$needle" <<<"$help_text" || fail "--help does not say '$needle'"
  grep -Eq -- "$needle" <<<"$page_text" || fail "the manual page does not say '$needle'"
done

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "the manual page and --help agree"
