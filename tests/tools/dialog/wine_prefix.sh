#!/usr/bin/env bash
# The Wine prefix the real-dialog tests of one run share: made once before
# them (it is where their time went), removed after them.
# Usage: wine_prefix.sh make|remove WINE DIR
set -euo pipefail
what=$1 wine=$2 dir=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/wine-display.sh"
mkdir -p "$dir.tmp"
export TMPDIR=$dir.tmp
_wine_display_find_server "$wine"
export WINEPREFIX=$dir
"$_wine_display_server" -k 2>/dev/null || true
rm -rf "$dir"
if [ "$what" = make ]; then
  unset DISPLAY WAYLAND_DISPLAY
  wine_prefix_make "$wine" "$dir" >"$dir.log" 2>&1 ||
    { cat "$dir.log" >&2; exit 1; }
  "$_wine_display_server" -k 2>/dev/null || true
  "$_wine_display_server" -w 2>/dev/null || true
  echo "a Wine prefix for the dialogs in $dir"
else
  rm -rf "$dir.tmp" "$dir.log"
fi
