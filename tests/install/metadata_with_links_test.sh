#!/usr/bin/env bash
# The AppStream data as a publisher with a home page and a public copy of docs/screenshots would
# build it still validates, and names screenshots that exist at the size it declares.
#   metadata_with_links_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

metainfo=$work/id.kenali.Kenali.metainfo.xml
cmake -DKENALI_APP_ID=id.kenali.Kenali -DKENALI_METAINFO="$metainfo" \
      -DKENALI_HOMEPAGE_URL=https://kenali.example.org \
      -DKENALI_SCREENSHOTS_URL=https://kenali.example.org/screenshots \
      -P "$source_dir/packaging/write_metainfo.cmake" || { echo "FAIL: write_metainfo.cmake"; exit 1; }
"$here/validate_metadata.sh" "$metainfo" || fail "the metainfo with links does not validate"
grep -q '<url type="homepage">https://kenali.example.org</url>' "$metainfo" || fail "no home page"

shots=$(grep -Eo 'screenshots/[a-z_]+\.png' "$metainfo")
[ "$(wc -l <<<"$shots")" -ge 3 ] || fail "fewer than three screenshots: $shots"
for shot in $shots; do
  file -b "$source_dir/docs/$shot" 2>/dev/null | grep -q 'PNG image data, 1280 x 800,' ||
    fail "docs/$shot is not a 1280x800 PNG"
  grep -q "(docs/$shot)" "$source_dir/README.md" || fail "README.md does not show docs/$shot"
done

if [ "$failures" -ne 0 ]; then echo "$failures failures"; exit 1; fi
echo "the metainfo with links validates"
