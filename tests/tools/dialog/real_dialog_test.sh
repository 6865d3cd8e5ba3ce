#!/usr/bin/env bash
# A module's window shown by the Windows build of the host program as a
# real dialog, under Wine on a virtual X display of the test's own, and
# checked as the system drew it:
#   - drawn in the dialog font (a fallback face fails, saying so), every
#     control where its dialog units mapped with the dialog's base units
#     put it, each text fitting its control;
#   - in a screenshot, ink inside each text's rectangle and none at its
#     right edge (no text cut), the button's border where its rectangle
#     says and nothing just outside it;
#   - the SVG picture the same window: its size, and every control's
#     rectangle, text size (within a pixel) and fit;
#   - the window active (its caption drawn so) with the keyboard focus:
#     Enter, typed through the X server, ends the dialog with the default
#     button's id.
# With a code page, the board's name and the last caller are not ASCII,
# and the caption and the texts the system drew must read as typed; with
# "long" besides, they are too long for their items, and both the dialog
# and the picture must say the last caller does not fit.
# Skipped (status 77), saying why, only where no X server can be started.
# Usage: real_dialog_test.sh WINE HOST.exe MODULE.dll TITLE SCRATCH-PARENT
#          [CODE-PAGE [long]]
set -euo pipefail
wine=$1 host=$2 module=$3 title=$4 parent=$5 code_page=${6:-} long=${7:-}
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
board=() last='Caller A'
if [ -n "$code_page" ]; then
  last='Zoë Ångström' board_name='Café Noël'
  if [ "$long" = long ]; then
    last='Zoë Ångström-Åkesson de la Fontaine, Ödegård & Müller'
    board_name='Café Noël, the Bulletin Board of Søren Ærø and Friends'
  fi
  board=(--codepage "$code_page" --system-name "$board_name")
  iconv_name=CP$code_page
  [ "$code_page" = UTF-8 ] && iconv_name=UTF-8
  printf '41,"%s"' "$last" | iconv -f UTF-8 -t "$iconv_name" \
    >"$scratch/board/call_cnt.cfg"
else
  printf '41,"%s"' "$last" >"$scratch/board/call_cnt.cfg"
fi
"$wine" "$host" call "$module" --dir "$scratch/board" --window dialog \
  --report-dialog "$scratch/report.json" --picture "$scratch/window.svg" \
  "${board[@]}" --first Ann --last Lee --handle alee \
  >"$scratch/out" 2>"$scratch/err" &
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

# The caption as drawn: an inactive one is grey, an active one is not.
read -r wx wy ww < <(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x, y, w}')
caption=$(convert "$scratch/shot.png" -crop "$((ww / 2))x4+$((wx + 8))+$((wy + 6))" \
  +repage -scale 1x1! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
read -r cr cg cb <<<"$caption"
[ "$cr" != "$cg" ] || [ "$cg" != "$cb" ] ||
  fail "the caption is drawn inactive (grey: $caption): the window came up without activation"
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] ||
  fail "the window has not the keyboard focus"

# A key typed as a person types it: to the window with the focus.
xdotool key Return 2>/dev/null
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
[ "$(q '.windows[0].font')" = "MS Sans Serif" ] ||
  fail "the dialog was drawn in $(q '.windows[0].font'), not MS Sans Serif (is fonts-wine installed?)"
if [ -n "$code_page" ]; then
  [ "$(q '.windows[0].title')" = "Welcome to $board_name" ] ||
    fail "the caption reads $(q -c '.windows[0].title')"
  [ "$(q '.windows[0].controls[] | select(.item == 9) | .text')" = "$last" ] ||
    fail "the last caller reads $(q -c '.windows[0].controls[] | select(.item == 9) | .text')"
fi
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
wrong=$(q --arg long "$long" "$jq_map"' .windows[0] as $w | $w.controls[]
           | select(.placed != .mapped or .placed != pixels(.units; $w.base_units)
                    or ((.fits | not) and $long == ""))
           | "item \(.item): placed \(.placed), mapped \(.mapped), fits \(.fits)"')
[ -z "$wrong" ] || fail "controls not where their units say, or cut: $wrong"
if [ "$long" = long ]; then
  [ "$(q '.windows[0].controls[] | select(.item == 9) | .fits')" = false ] ||
    fail "the dialog says the long last caller fits"
fi

# The screenshot, at the client area's place on the screen.
shot=$scratch/shot.png
ox=$(q '.windows[0].client[0]') oy=$(q '.windows[0].client[1]')
darkest() { # left top right bottom, in the client area
  convert "$shot" -crop "$(($3 - $1))x$(($4 - $2))+$((ox + $1))+$((oy + $2))" \
    +repage -colorspace Gray -format '%[fx:minima]' info:
}
inked() { awk -v v="$1" 'BEGIN { exit !(v < 0.5) }'; }
shaded() { awk -v v="$1" 'BEGIN { exit !(v < 0.8) }'; }
while read -r item class text fits l t r b; do
  if [ "$class" = Static ] && [ "$text" = yes ]; then
    inked "$(darkest "$l" "$t" "$r" "$b")" ||
      fail "item $item: no ink inside its rectangle"
    [ "$fits" = false ] || ! inked "$(darkest $((r - 1)) "$t" "$r" "$b")" ||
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
done < <(q '.windows[0].controls[] | "\(.item) \(.class) \(if .text == "" then "no" else "yes" end) \(.fits) \(.placed | map(tostring) | join(" "))"')

# The picture: the same window, the same rectangles, the same texts'
# sizes (within a pixel) and the same fits.
svg=$scratch/window.svg
read -r sw sh < <(sed -nE 's/^<svg [^>]*width="([0-9]+)" height="([0-9]+)".*/\1 \2/p' "$svg")
[ "$sw $sh" = "$(q '.windows[0].window | "\(.[2] - .[0]) \(.[3] - .[1])"')" ] ||
  fail "the picture is $sw x $sh, the window $(q -c '.windows[0].window')"
picture=$(grep -o '<rect [^>]*class="control"[^>]*>' "$svg" |
  sed -E 's/.*x="([0-9-]+)" y="([0-9-]+)" width="([0-9]+)" height="([0-9]+)".*data-item="([0-9]+)".*data-fits="([a-z]+)" data-text-size="([0-9]+) ([0-9]+)".*/\5 \1 \2 \3 \4 \6 \7 \8/' |
  sort -n)
drawn=$(q '.windows[0].controls | sort_by(.item)[]
           | "\(.item) \(.placed[0]) \(.placed[1]) \(.placed[2] - .placed[0]) \(.placed[3] - .placed[1]) \(if .fits then "yes" else "no" end) \(.text_size[0]) \(.text_size[1])"')
differ=$(paste -d' ' <(echo "$picture") <(echo "$drawn") | awk '
  { d = $7 - $15; if (d < 0) d = -d; e = $8 - $16; if (e < 0) e = -e
    if ($1 != $9 || $2 != $10 || $3 != $11 || $4 != $12 || $5 != $13 ||
        $6 != $14 || d > 1 || e > 1) print }')
[ -z "$differ" ] && [ "$(echo "$picture" | wc -l)" = "$(echo "$drawn" | wc -l)" ] ||
  fail "the picture and the dialog differ (item x y w h fits text-size; picture, then dialog):
$differ
--- picture:
$picture
--- dialog:
$drawn"

echo "the dialog \"$title...\"${code_page:+ ($code_page)} drawn as its units and the picture say, active, ended by Enter"
