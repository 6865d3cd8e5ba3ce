#!/usr/bin/env bash
# Keys typed through the X server at real dialogs under Wine, as a person
# types them, on one display and in one Wine prefix for all of them:
#   - three buttons, the last the default: Enter presses the default one
#     (where the focus starts), Escape the cancel button (id 2);
#   - one button that is not the default: the focus starts on it and
#     Enter presses it, and so does --press-after.
# Skipped (status 77), saying why, only where no X server can be started.
# Usage: keys_dialog_test.sh WINE HOST.exe THREE.dll LONE.dll SCRATCH-PARENT
set -euo pipefail
wine=$1 host=$2 three=$3 lone=$4 parent=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/wine-display.sh"
command -v xdotool >/dev/null 2>&1 || { echo "missing xdotool" >&2; exit 1; }

mkdir -p "$parent"
scratch=$(mktemp -d "$parent/keys-dialog.XXXXXX")
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  wine_display_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -s "$scratch/out" ] && cat "$scratch/out" >&2
  exit 1
}
if ! wine_display_start "$wine" "$scratch"; then
  echo "SKIP: no X server to show the dialog on: $WINE_DISPLAY_WHY"
  exit 77
fi
mkdir "$scratch/board"

# MODULE KEY PRESSED-ID [host options]: shows the window, types KEY into
# whatever has the focus once it is drawn, and checks the button pressed.
press() {
  local module=$1 key=$2 id=$3
  shift 3
  "$wine" "$host" call "$module" --dir "$scratch/board" --window dialog \
    "$@" >"$scratch/out" 2>&1 &
  host_pid=$!
  local window=
  for _ in $(seq 1 600); do
    window=$(xdotool search --name '^Keys$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$key" != none ]; then
    [ -n "$window" ] || fail "no window titled Keys"
    for _ in $(seq 1 100); do
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
      sleep 0.1
    done
    xdotool key "$key" 2>/dev/null
  fi
  for _ in $(seq 1 300); do
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$host_pid" 2>/dev/null && fail "$key did not end the dialog of $(basename "$module")"
  wait "$host_pid" || fail "the host failed"
  host_pid=
  grep -q "pressed the button $id;" "$scratch/out" ||
    fail "$key at $(basename "$module") did not press button $id"
}

press "$three" Return 7
press "$three" Escape 2
press "$lone" Return 9
press "$lone" none 9 --press-after 300
echo "Enter pressed the default or the focused button, Escape the cancel"
