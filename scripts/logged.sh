# Sourced by the scripts: `logged [--progress] NAME COMMAND [ARGUMENTS...]`
# runs a command (or shell function) with its output kept in
# build/logs/NAME.log (replaced on every run), not on the terminal.  When
# it fails, it prints the log's end and where the whole log is, and returns
# the command's status.  With --progress, and standard error a terminal,
# the build tool's own count ("[12/147]") is shown on one line meanwhile.
logged() {
  local progress=
  if [ "$1" = --progress ]; then
    progress=1
    shift
  fi
  local name=$1
  shift
  local top logs
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  logs=$top/build/logs
  build_is_ours "$top" || return 1
  mkdir -p "$logs"
  local log=$logs/$name.log
  local status=0
  if [ -n "$progress" ] && [ -t 2 ]; then
    "$@" >"$log" 2>&1 &
    local pid=$! count
    while kill -0 "$pid" 2>/dev/null; do
      count=$(build_count "$log")
      [ -n "$count" ] && printf '\r  building %s ' "$count" >&2
      sleep 0.5
    done
    wait "$pid" || status=$?
    printf '\r\033[K' >&2
  else
    "$@" >"$log" 2>&1 || status=$?
  fi
  if [ $status -ne 0 ]; then
    echo "---- the end of $log:" >&2
    tail -n 40 "$log" >&2
    echo "---- failed (status $status): $*" >&2
    echo "     the whole output is in $log" >&2
  fi
  return $status
}

# ctest_listed PRESET: the preset's tests, as ctest prints them (and kept
# in build/logs/ctest-PRESET.log), then the tests it skipped with their
# reasons; answers ctest's status.
ctest_listed() {
  local top status=0
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  mkdir -p "$top/build/logs"
  local out=$top/build/logs/ctest-$1.log
  ctest --preset "$1" -j "$(nproc)" --output-on-failure 2>&1 | tee "$out" ||
    status=$?
  "$top/scripts/skipped-tests" "$out" "$top/build/$1"
  return $status
}

# build_count LOG: the build tool's last count in LOG ("[12/147]"), or
# nothing before the first.
build_count() {
  tail -n 5 "$1" 2>/dev/null | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 || true
}

# build_is_ours TOP: whether this user may build in TOP/build.  Another
# user's files there (typically root's, from an earlier run as root in this
# checkout) would make the build fail halfway with "Permission denied"
# and leave that user's old log to be taken for ours: say so at once.
build_is_ours() {
  local build=$1/build foreign
  [ "$(id -u)" -eq 0 ] && return 0
  [ -e "$build" ] || return 0
  foreign=$(find "$build" -maxdepth 3 ! -user "$(id -u)" -print -quit 2>/dev/null) || true
  [ -z "$foreign" ] && return 0
  local owner
  owner=$(stat -c %U "$foreign" 2>/dev/null || echo "another user")
  {
    echo "Cannot build here: $foreign belongs to $owner, not to $(id -un 2>/dev/null || id -u)."
    echo "An earlier run as $owner made it in this checkout.  Either remove the"
    echo "build folder as $owner (for instance: sudo rm -rf $build) and run this"
    echo "again, or go on running as $owner."
  } >&2
  return 1
}
