#!/usr/bin/env bash
# What a newcomer's first runs of the README's scripts meet: a build
# folder left by root, the build's count on a terminal, the list of
# skipped tests with their reasons.  The scripts are taken from the
# source tree and run in scratch copies of it.
# Usage: first_run_test.sh SOURCE-DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ventrik-first-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
tree=$scratch/tree
mkdir -p "$tree/scripts"
cp "$src/scripts/logged.sh" "$src/scripts/skipped-tests" "$tree/scripts/"

# The build tool's count, as the terminal line shows it.
printf '%s\n' "-- Configuring done" "[1/147] Building CXX object a.o" \
  "[12/147] Building CXX object b.o" "warning: x" >"$scratch/ninja.log"
count=$(bash -c '. "$0/scripts/logged.sh"; build_count "$1"' "$tree" "$scratch/ninja.log")
[ "$count" = "[12/147]" ] || fail "the count of a build's log is '$count'"
count=$(bash -c '. "$0/scripts/logged.sh"; build_count "$1"' "$tree" "$scratch/none.log")
[ -z "$count" ] || fail "a log not yet written gives the count '$count'"

# Skipped tests are listed with the reason each gave, in each form a
# test gives one.
cat >"$scratch/ctest.out" <<'OUT'
99% tests passed, 0 tests failed out of 5
The following tests did not run:
	 3 - Group.NeedsRoot (Skipped)
	 4 - share.glusterfs (Skipped)
	 5 - silent.one (Skipped)
OUT
mkdir -p "$scratch/build/Testing/Temporary"
cat >"$scratch/build/Testing/Temporary/LastTest.log" <<'OUT'
3/5 Test: Group.NeedsRoot
"Group.NeedsRoot" start time: Jan 01 10:00 UTC
Output:
----------------------------------------------------------
[ RUN      ] Group.NeedsRoot
/src/a_test.cpp:225: Skipped
a second user needs root (setresuid)
[  SKIPPED ] Group.NeedsRoot (0 ms)
<end of output>
4/5 Test: share.glusterfs
"share.glusterfs" start time: Jan 01 10:00 UTC
Output:
----------------------------------------------------------
SKIPPED: no /dev/fuse
<end of output>
5/5 Test: silent.one
"silent.one" start time: Jan 01 10:00 UTC
Output:
----------------------------------------------------------
<end of output>
OUT
"$tree/scripts/skipped-tests" "$scratch/ctest.out" "$scratch/build" >"$scratch/list"
want="Skipped, and why:
  Group.NeedsRoot: a second user needs root (setresuid)
  share.glusterfs: no /dev/fuse
  silent.one: (the test gave no reason)"
[ "$(cat "$scratch/list")" = "$want" ] || fail "the list of skipped tests reads: $(cat "$scratch/list")"
printf '100%% tests passed\n' >"$scratch/clean.out"
"$tree/scripts/skipped-tests" "$scratch/clean.out" "$scratch/build" >"$scratch/list"
[ ! -s "$scratch/list" ] || fail "a run with no skip lists: $(cat "$scratch/list")"

# A build folder that root made in a user's checkout: the user is told
# whose it is and what to do, and no old log of root's is shown as theirs.
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "SKIPPED: a build folder of another user needs root and setpriv to make"
  exit 77
fi
mkdir -p "$tree/build/logs"
echo "root's old, successful build" >"$tree/build/logs/build-run.log"
chmod 755 "$scratch" "$tree" "$tree/scripts"
chown -R nobody "$tree/scripts"
chown nobody "$tree"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
  bash -c '. "$0/scripts/logged.sh"; logged build-run true' "$tree" \
  >"$scratch/out" 2>&1 || status=$?
[ $status -eq 1 ] || fail "a build folder of root's gave status $status: $(cat "$scratch/out")"
grep -q "belongs to root, not to nobody" "$scratch/out" ||
  fail "the owner is not named: $(cat "$scratch/out")"
grep -q "sudo rm -rf $tree/build" "$scratch/out" ||
  fail "what to do is not said: $(cat "$scratch/out")"
if grep -q "old, successful" "$scratch/out"; then
  fail "root's old log was shown: $(cat "$scratch/out")"
fi
echo "ok"
