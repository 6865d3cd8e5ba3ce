# Sourced by the scripts and tests that show a Windows program's windows:
# a virtual X display (Xvfb) on a free display number and a Wine prefix of
# its own, both in a scratch folder, started together and stopped together.
#
#   wine_display_start WINE SCRATCH [WIDTHxHEIGHT]
#       starts Xvfb (it picks the free display number itself), exports
#       DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG and WINEDLLOVERRIDES and
#       makes the prefix, with Wine's own fonts in it and Wine drawing the
#       windows' frames and captions itself (there is no window manager);
#       with VENTRIK_WINE_PREFIX naming a prefix wine_prefix_make made, it
#       takes that one instead (made once for a whole test run; the tests
#       that share it take turns, as one desktop has one active window).
#       Answers 1, with the reason in WINE_DISPLAY_WHY, when no X server
#       can be started.
#   wine_display_stop
#       ends the prefix's Wine processes and the X server.
#   wine_display_wait_drawn FILE
#       takes screenshots until two in a row are the same and not all
#       black, and leaves the last one in FILE (PNG).

WINE_DISPLAY_WHY=
_wine_display_xvfb=
_wine_display_server=

wine_display_start() {
  local wine=$1 scratch=$2 size=${3:-1024x768}
  if ! command -v Xvfb >/dev/null 2>&1; then
    WINE_DISPLAY_WHY="no Xvfb here (Debian's xvfb)"
    return 1
  fi
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  _wine_display_xvfb=$!
  local tries=0
  until [ -s "$scratch/display" ]; do
    if ! kill -0 "$_wine_display_xvfb" 2>/dev/null; then
      _wine_display_xvfb=
      WINE_DISPLAY_WHY="Xvfb did not start: $(tail -n 3 "$scratch/xvfb.log")"
      return 1
    fi
    tries=$((tries + 1))
    if [ $tries -gt 600 ]; then
      WINE_DISPLAY_WHY="Xvfb named no display in a minute"
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=:$(head -n 1 "$scratch/display")
  unset WAYLAND_DISPLAY

  # Wine leaves a server directory under TMPDIR; in the scratch it goes
  # with it.
  mkdir -p "$scratch/tmp"
  export TMPDIR=$scratch/tmp
  if [ -n "${VENTRIK_WINE_PREFIX:-}" ] && [ -f "$VENTRIK_WINE_PREFIX/.made" ]; then
    # A prefix made once for the whole test run (wine_prefix_make).
    export WINEPREFIX=$VENTRIK_WINE_PREFIX WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    _wine_display_find_server "$wine"
    return 0
  fi
  wine_prefix_make "$wine" "$scratch/prefix" >"$scratch/wineboot.log" 2>&1
}

_wine_display_find_server() {
  local dir
  dir=$(dirname "$(readlink -f "$1")")
  _wine_display_server=$dir/wineserver64
  [ -x "$_wine_display_server" ] || _wine_display_server=$dir/wineserver
  [ -x "$_wine_display_server" ] ||
    _wine_display_server=$(command -v wineserver || echo wineserver)
}

# wine_prefix_make WINE DIR: makes a prefix for dialogs in DIR (exported as
# WINEPREFIX), with Wine's own fonts and Wine drawing and managing its
# windows itself, and marks it made.
wine_prefix_make() {
  local wine=$1
  mkdir -p "$2"
  export WINEPREFIX=$2 WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  _wine_display_find_server "$wine"
  "$wine" wineboot -i
  wine_prefix_fonts
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f
  # With no window manager Wine manages its windows itself: the window it
  # activates gets the X server's keyboard focus, as on a desktop.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  touch "$WINEPREFIX/.made"
}

# Wine's own fonts (Debian's fonts-wine) in the prefix's font folder: a
# new prefix has none of them, and Wine would draw every dialog in a
# fallback face.
wine_prefix_fonts() {
  local fonts=${VENTRIK_WINE_FONT_DIR:-/usr/share/wine/fonts}
  [ -d "$fonts" ] || return 0
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

wine_display_stop() {
  if [ -n "$_wine_display_server" ] && [ -n "${WINEPREFIX:-}" ]; then
    "$_wine_display_server" -k 2>/dev/null || true
    "$_wine_display_server" -w 2>/dev/null || true
  fi
  if [ -n "$_wine_display_xvfb" ]; then
    kill "$_wine_display_xvfb" 2>/dev/null || true
    wait "$_wine_display_xvfb" 2>/dev/null || true
    _wine_display_xvfb=
  fi
}

wine_display_wait_drawn() {
  local file=$1 previous=${1%.png}.previous.png tries=0
  rm -f "$previous"
  while :; do
    import -window root "$file" 2>/dev/null || true
    if [ -f "$previous" ] && [ -f "$file" ] &&
       [ "$(compare -metric AE "$previous" "$file" null: 2>&1 || true)" = 0 ] &&
       [ "$(convert "$file" -format '%[fx:maxima]' info:)" != 0 ]; then
      break
    fi
    tries=$((tries + 1))
    [ $tries -lt 240 ] || break
    [ -f "$file" ] && cp "$file" "$previous"
    sleep 0.25
  done
  rm -f "$previous"
}
