#!/usr/bin/env bash
# validate_metadata.sh FILE...: each desktop entry (.desktop) and AppStream file (.xml) passes its
# validator with no error and no warning (desktop-file-validate's hints, such as the note about
# two main categories, are fine).
set -uo pipefail
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is not installed (scripts/install-deps test brings it)"; exit 1; }
done
status=0
for file in "$@"; do
  case "$file" in
    *.desktop)
      report=$(desktop-file-validate "$file" 2>&1)
      if [ $? -ne 0 ] || grep -Eq ': (error|warning):' <<<"$report"; then
        echo "FAIL: desktop-file-validate $file:"; echo "$report"; status=1
      fi ;;
    *.xml)
      if ! report=$(appstreamcli validate --no-net --strict --no-color "$file" 2>&1); then
        echo "FAIL: appstreamcli validate $file:"; echo "$report"; status=1
      fi ;;
    *) echo "FAIL: $file is neither a desktop entry nor AppStream data"; status=1 ;;
  esac
done
exit $status
