# Sourced by the scripts: `logged NAME COMMAND [ARGUMENTS...]` runs a
# command (or shell function) with its output kept in build/logs/NAME.log
# (replaced on every run), not on the terminal.  When it fails, it prints
# the log's end and where the whole log is, and returns the command's
# status.
logged() {
  local name=$1
  shift
  local logs
  logs="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/logs"
  mkdir -p "$logs"
  local log=$logs/$name.log
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    echo "---- the end of $log:" >&2
    tail -n 40 "$log" >&2
    echo "---- failed (status $status): $*" >&2
    echo "     the whole output is in $log" >&2
  fi
  return $status
}
