#!/usr/bin/env bash
# A window of absurd geometry shown by the Windows build as a real dialog
# under Wine on a virtual X display: it is drawn, no larger than the
# screen, with a note for each change, and pressed without a person.
# Skipped (status 77), saying why, only where no X server can be started.
# Usage: absurd_dialog_test.sh WINE HOST.exe MODULE.dll SCRATCH-PARENT
set -euo pipefail
wine=$1 host=$2 module=$3 parent=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/wine-display.sh"

mkdir -p "$parent"
scratch=$(mktemp -d "$parent/absurd-dialog.XXXXXX")
cleanup() {
  wine_display_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$scratch/err" ] && head -c 4000 "$scratch/err" >&2
  exit 1
}
if ! wine_display_start "$wine" "$scratch" 1024x768; then
  echo "SKIP: no X server to show the dialog on: $WINE_DISPLAY_WHY"
  exit 77
fi

mkdir "$scratch/board"
status=0
timeout 240 "$wine" "$host" call "$module" --dir "$scratch/board" \
  --window dialog --no-wait --report-dialog "$scratch/report.json" \
  >"$scratch/out" 2>"$scratch/err" || status=$?
[ $status -eq 0 ] || fail "the host ended with status $status"

q() { jq -r "$@" "$scratch/report.json"; }
read -r left top right bottom < <(q '.windows[0].window | join(" ")')
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le 1024 ] &&
  [ "$bottom" -le 768 ] ||
  fail "the window $left $top $right $bottom is not on the 1024 x 768 screen"
[ "$(q '.windows[0].controls | length')" -le 1000 ] ||
  fail "more than 1000 controls made"
[ "$(q '[.windows[0].controls[] | select(.text | length > 4096)] | length')" = 0 ] ||
  fail "a text longer than 4096 bytes was drawn"
[ "$(q -c '.windows[0].ended')" = '{"by":"button","id":1}' ] ||
  fail "not pressed without a person: $(q -c '.windows[0].ended')"
for said in "larger than the screen" "lies outside the window" \
            "has no area" "items: the first 1000 are drawn" \
            "65536 bytes: the first 4096 are shown"; do
  grep -q "$said" "$scratch/err" || fail "no note saying \"$said\""
done
echo "the absurd window drawn on the screen, each change noted"
