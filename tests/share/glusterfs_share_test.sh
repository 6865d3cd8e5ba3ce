#!/usr/bin/env bash
# A board directory on a real network file system: GlusterFS from Debian,
# its server (glusterd and one brick) in one network namespace and two
# FUSE clients in two others, joined by veth pairs on a bridge in a fourth,
# on a private subnet that exists inside those namespaces only.  Hosts call
# the board through both clients at once, half of them under another host
# name (and process-id space), as two machines would.
#
# With the settings the README gives, every call is counted once and every
# count shown once.  Each fault is made at the moment it is about, a writer
# stopped by a hook (FAULT-HOOK, preloaded) with its new file written and
# the lock held, just before its rename: a writer killed there leaves the
# record as it was; a client killed there lets the other client save every
# call at once; a link cut there keeps the other client's calls out, each
# saying why, and the writer saves when the link is back.  A lock holder
# killed with SIGKILL lets the waiting hosts in.  On a replica volume of
# two bricks, one brick killed while hosts call costs no call.  After each,
# the next clean call on each client counts on.  With GlusterFS's default caching,
# check-share finds the share unfit on both clients, and every call that
# did not save says why and shows no count made up.
#
# Usage: glusterfs_share_test.sh VENTRIK-HOST LOCK-HOLDER FAULT-HOOK
# Ends with 77 (skipped) where it cannot run: not root, no /dev/fuse, no
# GlusterFS.  Everything it makes (namespaces, mounts, processes, files)
# goes when it ends, on failure too.
set -euo pipefail

skip() {
  echo "SKIPPED: $*"
  exit 77
}

if [ "${1:-}" = "--host" ]; then
  # One host: CALLS calls in turn on BOARD, each one's output, error output
  # and exit status kept as OUT.N.{out,err,rc}.  Under a host NAME of its
  # own when one is given.
  shift
  [ "$1" = "-" ] || hostname "$1"
  host_program=$2 board=$3 calls=$4 out=$5
  for i in $(seq "$calls"); do
    rc=0
    "$host_program" call --dir "$board" --no-wait --first "H${out##*.}" \
      --last "C$i" >"$out.$i.out" 2>"$out.$i.err" || rc=$?
    echo "$rc" >"$out.$i.rc"
  done
  exit 0
fi

[ $# -eq 3 ] || {
  echo "usage: $0 VENTRIK-HOST LOCK-HOLDER FAULT-HOOK" >&2
  exit 2
}
[ "$(id -u)" -eq 0 ] || skip "needs root (network namespaces, FUSE mounts)"
[ -c /dev/fuse ] || skip "no /dev/fuse"
for tool in glusterd glusterfs gluster; do
  command -v "$tool" >/dev/null ||
    skip "no $tool (Debian packages glusterfs-server, glusterfs-client)"
done
for tool in ip nsenter unshare hostname mountpoint; do
  command -v "$tool" >/dev/null || skip "no $tool"
done

# Every mount the test makes is in a mount namespace of its own, so none
# outlives it, whatever ends it.
if [ -z "${VENTRIK_SHARE_TEST_INSIDE:-}" ]; then
  export VENTRIK_SHARE_TEST_INSIDE=1
  exec unshare --mount --propagation private "$0" "$@"
fi

host_program=$(realpath "$1")
lock_holder=$(realpath "$2")
fault_hook=$(realpath "$3")
self=$(realpath "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/ventrik-share.XXXXXX")
ns=vshare$$
server_address=10.231.77.1
volume=ventrik
declare -a background=()
glusterd_pid=

cleanup() {
  set +e
  exec 2>/dev/null # not a word about the processes it kills
  kill -TERM "$watchdog"
  for pid in "${background[@]}"; do
    kill -KILL "$pid"
  done
  for client in 1 2; do
    umount -l "$work/m$client"
    [ -f "$work/client$client.pid" ] &&
      kill -KILL "$(cat "$work/client$client.pid")"
  done
  for space in srv c1 c2 sw; do
    for pid in $(ip netns pids "$ns-$space" 2>/dev/null); do
      kill -KILL "$pid" 2>/dev/null
    done
  done
  wait 2>/dev/null
  for space in srv c1 c2 sw; do
    ip netns del "$ns-$space" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAILED: stopped by a signal" >&2; exit 1' TERM INT
# The test's own bound, well inside CTest's: the cleanup still runs.  No
# process holds the test's output open once it ends (CTest would wait).
(
  exec </dev/null >/dev/null 2>&1
  sleep 170 &
  sleeper=$!
  trap 'kill $sleeper; exit' TERM
  wait $sleeper && kill -TERM $$
) &
watchdog=$!

fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "== $log" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}
step() { echo "== $*"; }

# --- the network: a bridge in "sw", one veth pair per machine ---------------
step "network namespaces and a bridge"
for space in sw srv c1 c2; do
  ip netns add "$ns-$space"
  ip -n "$ns-$space" link set lo up
done
ip -n "$ns-sw" link add br0 type bridge
ip -n "$ns-sw" link set br0 up
address=1
for space in srv c1 c2; do
  ip -n "$ns-sw" link add "p-$space" type veth peer name eth0 netns "$ns-$space"
  ip -n "$ns-sw" link set "p-$space" master br0 up
  ip -n "$ns-$space" addr add "10.231.77.$address/24" dev eth0
  ip -n "$ns-$space" link set eth0 up
  address=$((address + 10))
done
client_address() { echo "10.231.77.$((1 + 10 * $1))"; }

# --- the server: glusterd with its state, logs and sockets in $work ---------
step "glusterd and a one-brick volume"
mkdir -p "$work/glusterd" "$work/glusterd-log" \
  "$work/brick" "$work/m1" "$work/m2"
# Its hooks (Samba, shared storage) have no business here.
cp -a /var/lib/glusterd/groups "$work/glusterd/" 2>/dev/null || true
# A /run of its own: glusterd's socket is /run/glusterd.socket, which
# another run of this test beside it must not find.
ip netns exec "$ns-srv" sh -c '
  mount --bind "$1/glusterd" /var/lib/glusterd &&
  mount --bind "$1/glusterd-log" /var/log/glusterfs &&
  mount -t tmpfs -o mode=0755 ventrik-share-run /run &&
  mkdir /run/gluster &&
  exec glusterd -N -l "$1/glusterd.log"' _ "$work" \
  </dev/null >>"$work/glusterd.out" 2>&1 &
glusterd_pid=$!
background+=("$glusterd_pid")
on_server() {
  nsenter -t "$glusterd_pid" -m -n gluster --mode=script "$@" \
    >>"$work/gluster-cli.log" 2>&1
}
for _ in $(seq 100); do
  on_server volume list && break
  sleep 0.1
done
on_server volume create "$volume" "$server_address:$work/brick" force ||
  fail "volume create"
on_server volume start "$volume" || fail "volume start"

# The documented settings, or GlusterFS's defaults.
documented_client_options=(--entry-timeout=0 --attribute-timeout=0
  --fopen-keep-cache=false)
set_volume_caching() {
  local key
  for key in performance.stat-prefetch performance.open-behind; do
    if [ "$1" = documented ]; then
      on_server volume set "$volume" "$key" off || fail "volume set $key"
    else
      on_server volume reset "$volume" "$key" || fail "volume reset $key"
    fi
  done
}

mount_client() { # CLIENT-NUMBER documented|default
  local options=()
  [ "$2" = documented ] && options=("${documented_client_options[@]}")
  # glusterfs itself, not mount.glusterfs, which garbles the last option.
  nsenter --net="/run/netns/$ns-c$1" glusterfs --process-name fuse \
    --volfile-server="$server_address" --volfile-id="$volume" \
    "${options[@]}" --log-file="$work/client$1.log" \
    --pid-file="$work/client$1.pid" "$work/m$1" \
    </dev/null >>"$work/client$1.out" 2>&1 ||
    fail "mounting client $1"
  for _ in $(seq 100); do
    mountpoint -q "$work/m$1" && stat "$work/m$1/." >/dev/null 2>&1 && return
    sleep 0.1
  done
  fail "client $1 did not come up"
}
unmount_client() {
  umount "$work/m$1" 2>/dev/null || umount -l "$work/m$1"
  local pid
  pid=$(cat "$work/client$1.pid" 2>/dev/null) || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$work/client$1.pid"
}

# --- hosts and what they showed ---------------------------------------------
run=0
declare -a host_pids=()
# start_hosts RUN HOSTS CALLS [CLIENT]: HOSTS hosts of CALLS calls each,
# odd ones through client 1 under this machine's name, even ones through
# client 2 under another host name and in a process-id space of their own;
# all through CLIENT when one is named.
start_hosts() {
  local n client
  host_pids=()
  for n in $(seq "$2"); do
    client=${4:-$((2 - n % 2))}
    if [ "$client" -eq 1 ]; then
      "$self" --host - "$host_program" "$work/m1/board" "$3" \
        "$work/out/$1.$n" &
    else
      # A /proc of its own: a process-id space without one misleads what
      # reads it (the sanitizers' leak check, for one).
      unshare --uts --pid --fork --mount-proc "$self" --host "other-host-$n" \
        "$host_program" "$work/m2/board" "$3" "$work/out/$1.$n" &
    fi
    host_pids+=($!)
    background+=($!)
  done
}
wait_hosts() {
  local pid
  for pid in "${host_pids[@]}"; do
    wait "$pid" || true
  done
}
record_count() { # the count in the record, seen through client $1
  local line
  line=$(head -n 1 "$work/m$1/board/call_cnt.cfg")
  echo "${line%%,*}"
}

# tally RUN: counts what the calls of RUN did, into saved, failed, unsaid
# (failures without a word on standard error) and duplicates (counts shown
# by two calls that both saved), and prints a line.
tally() {
  local rc_file base rc
  saved=0 failed=0 unsaid=0 madeup=0
  : >"$work/shown"
  for rc_file in "$work/out/$1".*.rc; do
    base=${rc_file%.rc}
    rc=$(cat "$rc_file")
    if [ "$rc" -eq 0 ]; then
      saved=$((saved + 1))
      sed -n 's/.*Total Calls : \([0-9]*\).*/\1/p' "$base.out" >>"$work/shown"
    else
      failed=$((failed + 1))
      [ -s "$base.err" ] || unsaid=$((unsaid + 1))
      # A record that could not be read is no new board.
      grep -q 'Total Calls : 1\b' "$base.out" && madeup=$((madeup + 1))
      echo "$(basename "$base"): exit $rc: $(head -c 200 "$base.err")" \
        >>"$work/failures-$1"
    fi
  done
  duplicates=$(sort -n "$work/shown" | uniq -d | wc -l)
  echo "   $1: $saved saved, $failed not saved, $duplicates counts shown" \
    "twice by saved calls, $unsaid failures unsaid, $madeup made-up counts"
  if [ "$failed" -gt 0 ]; then
    head -n 5 "$work/failures-$1" | sed 's/^/     /'
  fi
}
# stop_writer CLIENT NAME: one call NAME on CLIENT's board, stopped by the
# hook with its new file written and the lock held, before its rename; its
# process id in $writer.
stop_writer() {
  rm -f "$work/stopped.pid"
  VENTRIK_STOP_AT_RENAME="$work/stopped.pid" LD_PRELOAD="$fault_hook" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$host_program" call --dir "$work/m$1/board" --no-wait --first Stopped \
    --last "$2" >"$work/$2.out" 2>"$work/$2.err" &
  writer=$!
  background+=("$writer")
  for _ in $(seq 200); do
    [ -s "$work/stopped.pid" ] && break
    sleep 0.05
  done
  [ "$(cat "$work/stopped.pid" 2>/dev/null)" = "$writer" ] ||
    fail "the writer $2 never came to its rename: $(cat "$work/$2.err")"
  others=$(ls -A "$work/m$1/board" | grep -v -x -e call_cnt.cfg \
    -e call_cnt.cfg.lock || true)
  [ -n "$others" ] || fail "no new file while the writer $2 holds the lock"
}
no_leftovers() {
  local left
  left=$(ls -A "$work/m$1/board" | grep -v -x -e call_cnt.cfg \
    -e call_cnt.cfg.lock || true)
  [ -z "$left" ] || fail "files left in the board directory: $left"
}
# After a fault: the next clean call on each client counts on from $1.
counts_on() {
  local expected=$1 client
  for client in 1 2; do
    expected=$((expected + 1))
    "$host_program" call --dir "$work/m$client/board" --no-wait \
      >"$work/next.out" 2>"$work/next.err" ||
      fail "the next call on client $client: $(cat "$work/next.err")"
    grep -q "Total Calls : $expected\b" "$work/next.out" ||
      fail "the next call on client $client did not show $expected:" \
        "$(grep 'Total Calls' "$work/next.out")"
  done
  echo "   the next clean call on each client counted on to $expected"
  last_count=$expected
}

check_share_pair() { # both clients at once; the two exit statuses
  local first=0 second=0
  "$host_program" check-share --hosts 2 "$work/m1" >"$work/cs1.out" 2>&1 &
  local pid=$!
  background+=("$pid")
  unshare --uts sh -c 'hostname other-host && exec "$@"' _ "$host_program" \
    check-share --hosts 2 "$work/m2" >"$work/cs2.out" 2>&1 || second=$?
  wait "$pid" || first=$?
  echo "$first $second"
}

mkdir -p "$work/out"

# --- the documented settings ------------------------------------------------
set_volume_caching documented
mount_client 1 documented
mount_client 2 documented
mkdir "$work/m1/board"

step "check-share on both clients, documented settings"
statuses=$(check_share_pair)
sed 's/^/   /' "$work/cs1.out"
[ "$statuses" = "0 0" ] ||
  fail "check-share found the documented settings unfit ($statuses):" \
    "$(cat "$work/cs1.out" "$work/cs2.out")"

step "8 hosts of 25 calls, documented settings"
start_hosts plain 8 25
wait_hosts
tally plain
[ "$saved" -eq 200 ] || fail "$failed of 200 calls not saved"
[ "$(record_count 2)" -eq 200 ] || fail "the record holds $(record_count 2)"
[ "$(sort -n "$work/shown" | uniq | wc -l)" -eq 200 ] &&
  [ "$(sort -n "$work/shown" | tail -n 1)" -eq 200 ] ||
  fail "the counts shown are not 1 to 200, each once"
no_leftovers 1
last_count=200

step "a lock holder killed with SIGKILL while 4 hosts wait"
"$lock_holder" "$work/m1/board/call_cnt.cfg.lock" >"$work/holder.out" &
holder=$!
background+=("$holder")
for _ in $(seq 100); do
  grep -q locked "$work/holder.out" && break
  sleep 0.1
done
grep -q locked "$work/holder.out" || fail "the lock holder took no lock"
start_hosts holder 4 5
sleep 2
kill -KILL "$holder"
wait_hosts
tally holder
[ "$saved" -eq 20 ] || fail "calls failed after the holder was killed"
[ "$duplicates" -eq 0 ] || fail "counts shown twice"
[ "$(record_count 1)" -eq $((last_count + 20)) ] ||
  fail "the record holds $(record_count 1), not $((last_count + 20))"
no_leftovers 2
last_count=$((last_count + 20))

step "a writer killed between its new file and its rename"
stop_writer 1 killed-writer
kill -KILL "$writer"
wait "$writer" 2>/dev/null || true
[ "$(record_count 2)" -eq "$last_count" ] ||
  fail "the record holds $(record_count 2), not $last_count, after the" \
    "writer was killed before its rename"
counts_on "$last_count"
no_leftovers 1
echo "   the record kept its count; the next holder removed the new file"

step "client 1 killed while its writer holds the lock; client 2 calls on"
stop_writer 1 orphan-writer
kill -KILL "$(cat "$work/client1.pid")"
"$self" --host - "$host_program" "$work/m2/board" 10 "$work/out/alone.2"
tally alone
[ "$saved" -eq 10 ] ||
  fail "client 2 saved $saved of 10 calls while client 1 was dead"
[ "$(sort -n "$work/shown" | uniq | tr '\n' ' ')" = \
  "$(seq -s ' ' $((last_count + 1)) $((last_count + 10))) " ] ||
  fail "client 2 did not show $((last_count + 1)) to $((last_count + 10))"
[ "$(record_count 2)" -eq $((last_count + 10)) ] ||
  fail "the record holds $(record_count 2), not $((last_count + 10))"
kill -KILL "$writer"
wait "$writer" 2>/dev/null || true
unmount_client 1
mount_client 1 documented
counts_on $((last_count + 10))
no_leftovers 2

step "the link of client 1 cut while its writer holds the lock"
stop_writer 1 cut-writer
ip -n "$ns-c1" link set eth0 down
start_hosts cut 4 1 2
wait_hosts
tally cut
ip -n "$ns-c1" link set eth0 up
kill -CONT "$writer"
writer_rc=0
wait "$writer" || writer_rc=$?
[ "$saved" -eq 0 ] && [ "$unsaid" -eq 0 ] ||
  fail "client 2's calls while the lock was held: $saved saved," \
    "$unsaid failures unsaid"
grep -q "held the lock too long" "$work/out/cut".*.err ||
  fail "client 2's calls did not say the lock was held"
[ "$writer_rc" -eq 0 ] && grep -q "Total Calls : $((last_count + 1))\b" \
  "$work/cut-writer.out" ||
  fail "the writer did not save $((last_count + 1)) once the link was back" \
    "(exit $writer_rc): $(cat "$work/cut-writer.err")"
echo "   client 2's calls waited and said so; the writer saved" \
  "$((last_count + 1)) once the link was back"
counts_on $((last_count + 1))
no_leftovers 2

# --- a replica volume, one of its bricks killed ------------------------------
step "a replica volume: a brick killed while 4 hosts call"
unmount_client 1
unmount_client 2
plain_volume=$volume
volume=ventrik-replica
mkdir -p "$work/replica1" "$work/replica2"
on_server volume create "$volume" replica 2 \
  "$server_address:$work/replica1" "$server_address:$work/replica2" force ||
  fail "volume create (replica)"
on_server volume start "$volume" || fail "volume start (replica)"
set_volume_caching documented
mount_client 1 documented
mount_client 2 documented
mkdir "$work/m1/board"
brick_pid=$(nsenter -t "$glusterd_pid" -m -n gluster --mode=script volume \
  status "$volume" "$server_address:$work/replica2" --xml 2>/dev/null |
  sed -n 's:.*<pid>\([0-9]*\)</pid>.*:\1:p' | head -n 1)
[ -n "$brick_pid" ] || fail "no process of the second brick"
start_hosts replica 4 10
sleep 1
kill -KILL "$brick_pid"
wait_hosts
tally replica
[ "$saved" -eq 40 ] || fail "$failed of 40 calls not saved with a brick gone"
[ "$duplicates" -eq 0 ] || fail "counts shown twice"
[ "$(record_count 2)" -eq 40 ] || fail "the record holds $(record_count 2)"
counts_on 40
no_leftovers 1
unmount_client 1
unmount_client 2
volume=$plain_volume

# --- GlusterFS's default caching --------------------------------------------
set_volume_caching default
mount_client 1 default
mount_client 2 default

step "check-share on both clients, default caching"
statuses=$(check_share_pair)
sed 's/^/   /' "$work/cs1.out" "$work/cs2.out"
# A host that fails makes the other one's verdict NOT fit too.
[ "$statuses" = "1 1" ] &&
  grep -q "NOT fit for a board" "$work/cs1.out" &&
  grep -q "NOT fit for a board" "$work/cs2.out" ||
  fail "check-share did not find the default caching unfit on both" \
    "clients ($statuses): $(cat "$work/cs1.out" "$work/cs2.out")"

step "8 hosts of 25 calls, default caching"
before=$(record_count 1)
start_hosts cached 8 25
wait_hosts
tally cached
after=$(record_count 1)
echo "   the record went from $before to $after: $((after - before))" \
  "counted for $saved calls that said they saved"
[ "$unsaid" -eq 0 ] || fail "$unsaid failures said nothing"
[ "$madeup" -eq 0 ] || fail "$madeup calls not saved showed a count of 1"
no_leftovers 1

step "passed"
