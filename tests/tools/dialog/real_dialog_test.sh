#!/usr/bin/env bash
# A module's window shown by the Windows build of the host program as a
# real dialog, under Wine on a virtual X display of the test's own, and
# checked as the system drew it:
#   - every control where its dialog units mapped with the dialog's base
#     units put it, each text fitting its control;
#   - in a screenshot, ink inside each text's rectangle and none at its
#     right edge (no text cut), the button's border where its rectangle
#     says and nothing just outside it;
#   - the SVG picture's rectangles the same dialog units, at the picture's
#     base units;
#   - Enter, posted as a key, ends the dialog with the default button's id.
# Skipped (status 77), saying why, only where no X server can be started.
# Usage: real_dialog_test.sh WINE HOST.exe MODULE.dll TITLE SCRATCH-PARENT
set -euo pipefail
wine=$1 host=$2 module=$3 title=$4 parent=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/wine-display.sh"

for tool in xdotool import convert compare jq; do
  command -v $tool >/dev/null 2>&1 ||
    { echo "missing $tool (xdotool, imagemagick, jq)" >&2; exit 1; }
done

mkdir -p "$parent"
scratch=$(mktemp -d "$parent/real-dialog.XXXXXX")
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  wine_display_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in out err; do
    [ -s "$scratch/$f" ] && { echo "--- host's std$f:" >&2; cat "$scratch/$f" >&2; }
  done
  exit 1
}

if ! wine_display_start "$wine" "$scratch"; then
  echo "SKIP: no X server to show the dialog on: $WINE_DISPLAY_WHY"
  exit 77
fi

mkdir "$scratch/board"
printf '41,"Caller A"' >"$scratch/board/call_cnt.cfg"
"$wine" "$host" call "$module" --dir "$scratch/board" --window dialog \
  --report-dialog "$scratch/report.json" --picture "$scratch/window.svg" \
  --first Ann --last Lee --handle alee >"$scratch/out" 2>"$scratch/err" &
host_pid=$!

window=
for _ in $(seq 1 1200); do
  window=$(xdotool search --name "^$title" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$host_pid" 2>/dev/null || fail "the host ended before its window showed"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled \"$title...\" in two minutes"
wine_display_wait_drawn "$scratch/shot.png"

xdotool key --window "$window" Return 2>/dev/null
for _ in $(seq 1 1200); do
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$host_pid" 2>/dev/null && fail "Enter did not end the dialog"
status=0
wait "$host_pid" || status=$?
host_pid=
[ $status -eq 0 ] || fail "the host ended with status $status"

report=$scratch/report.json
q() { jq -r "$@" "$report"; }
[ "$(q '.windows | length')" = 1 ] || fail "not one window reported"
[ "$(q -c '.windows[0].ended')" = '{"by":"button","id":1}' ] ||
  fail "the dialog did not end with button 1: $(q -c '.windows[0].ended')"
grep -q "pressed the button 1; PLUGBUTTON answered 1, PLUGDIALOG answered" \
  "$scratch/out" ||
  fail "the host did not say the button was pressed"

# MulDiv's rounding, for dialog units to pixels.
jq_map='def px(a; b; c): ((a * b + (c / 2 | floor)) / c | floor);
        def pixels(u; bu): [px(u[0]; bu[0]; 4), px(u[1]; bu[1]; 8),
                            px(u[0]; bu[0]; 4) + px(u[2]; bu[0]; 4),
                            px(u[1]; bu[1]; 8) + px(u[3]; bu[1]; 8)];'
wrong=$(q "$jq_map"' .windows[0] as $w | $w.controls[]
           | select(.placed != .mapped or .placed != pixels(.units; $w.base_units)
                    or (.fits | not))
           | "item \(.item): placed \(.placed), mapped \(.mapped), fits \(.fits)"')
[ -z "$wrong" ] || fail "controls not where their units say, or cut: $wrong"

# The screenshot, at the client area's place on the screen.
shot=$scratch/shot.png
ox=$(q '.windows[0].client[0]') oy=$(q '.windows[0].client[1]')
darkest() { # left top right bottom, in the client area
  convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$((ox + $1))+$((oy + $2))" \
    +repage -colorspace Gray -format '%[fx:minima]' info:
}
inked() { awk -v v="$1" 'BEGIN { exit !(v < 0.5) }'; }
shaded() { awk -v v="$1" 'BEGIN { exit !(v < 0.8) }'; }
while read -r item class text l t r b; do
  if [ "$class" = Static ] && [ "$text" = yes ]; then
    inked "$(darkest "$l" "$t" "$r" "$b")" ||
      fail "item $item: no ink inside its rectangle"
    ! inked "$(darkest $((r - 1)) "$t" "$r" "$b")" ||
      fail "item $item: its text runs to its right edge (cut)"
  elif [ "$class" = Button ]; then
    # Its edge darker than the dialog's face, the face just outside it.
    shaded "$(darkest "$l" $((b - 1)) "$r" "$b")" &&
      shaded "$(darkest $((r - 1)) "$t" "$r" "$b")" ||
      fail "item $item: no button border at its rectangle's edges"
    ! shaded "$(darkest "$l" "$b" "$r" $((b + 2)))" &&
      ! shaded "$(darkest "$r" "$t" $((r + 2)) "$b")" ||
      fail "item $item: the button reaches past its rectangle"
    inked "$(darkest $((l + 2)) $((t + 2)) $((r - 2)) $((b - 2)))" ||
      fail "item $item: no caption on the button"
  fi
done < <(q '.windows[0].controls[] | "\(.item) \(.class) \(if .text == "" then "no" else "yes" end) \(.placed | map(tostring) | join(" "))"')

# The picture: the same units, at the picture's base units.
picture=$(grep -o '<rect [^>]*class="control"[^>]*>' "$scratch/window.svg" |
  sed -E 's/.*x="([0-9-]+)" y="([0-9-]+)" width="([0-9]+)" height="([0-9]+)".*data-item="([0-9]+)".*/\5 \1 \2 \3 \4/' |
  sort -n)
expected=$(q "$jq_map"' .windows[0].controls | sort_by(.item)[]
             | pixels(.units; [6, 13]) as $p
             | "\(.item) \($p[0]) \($p[1]) \($p[2] - $p[0]) \($p[3] - $p[1])"')
[ "$picture" = "$expected" ] ||
  fail "the picture's rectangles differ from the dialog's units:
$picture
--- expected:
$expected"

echo "the dialog \"$title...\" drawn as its units say, ended by Enter"
