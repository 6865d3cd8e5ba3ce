#!/usr/bin/env bash
# The same non-ASCII names and board name through every output of a call
# and a session, under each of the board's code pages: the text drawing,
# the JSON, the picture, the dialog report and a session's expectations
# all take them as they were typed, and the record holds them in the code
# page's bytes.  A name the code page
# cannot hold is refused by name.  Run by the Linux build, and by the
# Windows build under Wine.
# Usage: code_page_outputs_test.sh SCRATCH-PARENT HOST MODULE [WINE]
set -euo pipefail
parent=$1 host=$2 module=$3 wine=${4:-}
run=()
[ -n "$wine" ] && run=("$wine")
for tool in jq iconv; do
  command -v $tool >/dev/null 2>&1 || { echo "missing $tool" >&2; exit 1; }
done
mkdir -p "$parent"
scratch=$(mktemp -d "$parent/code-page-outputs.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL ($cp): $*" >&2
  failures=$((failures + 1))
}

board_name='Café Noël' last='Zoë Ångström' first=Zoë surname=Ångström
for cp in UTF-8 1252 850 437; do
  iconv_name=$cp
  [ "$cp" = UTF-8 ] || iconv_name=CP$cp
  dir=$scratch/$cp
  mkdir "$dir"
  printf '41,"%s"' "$last" | iconv -f UTF-8 -t "$iconv_name" >"$dir/call_cnt.cfg"
  out=$scratch/$cp.out
  if ! "${run[@]}" "$host" call "$module" --dir "$dir" --codepage "$cp" \
      --system-name "$board_name" --first "$first" --last "$surname" \
      --window text --no-wait --picture "$scratch/$cp.svg" \
      --report-dialog "$scratch/$cp.json" >"$out" 2>&1; then
    fail "the call failed: $(tr -d '\r' <"$out")"
    continue
  fi
  tr -d '\r' <"$out" >"$out.lf"
  grep -q "Welcome to $board_name" "$out.lf" || fail "the text drawing's title: $(head -n 3 "$out.lf")"
  grep -q "Last Caller : $last " "$out.lf" || fail "the text drawing's last caller: $(grep Last "$out.lf")"
  grep -q "<title>Welcome to $board_name</title>" "$scratch/$cp.svg" ||
    fail "the picture's title: $(grep -o '<title>[^<]*' "$scratch/$cp.svg")"
  grep -q ">$last</text>" "$scratch/$cp.svg" || fail "the picture's last caller"
  report=$scratch/$cp.json
  [ "$(jq -r '.windows[0].title' "$report")" = "Welcome to $board_name" ] ||
    fail "the report's title: $(jq -r '.windows[0].title' "$report")"
  [ "$(jq -r '.windows[0].controls[] | select(.item == 9) | .text' "$report")" = "$last" ] ||
    fail "the report's last caller: $(jq -c '.windows[0].controls[] | select(.item == 9) | .text' "$report")"
  expected=$(printf '42,"%s  %s"' "$first" "$surname" | iconv -f UTF-8 -t "$iconv_name" | od -An -tx1)
  [ "$(od -An -tx1 <"$dir/call_cnt.cfg")" = "$expected" ] ||
    fail "the record: $(od -An -c <"$dir/call_cnt.cfg")"

  # The JSON of the same call, on the next caller.
  json=$scratch/$cp.call.json
  "${run[@]}" "$host" call "$module" --dir "$dir" --codepage "$cp" \
    --system-name "$board_name" --first Åsa --json >"$json" 2>"$json.err" ||
    fail "the JSON call failed: $(cat "$json.err")"
  [ "$(jq -r '.windows[0].title' "$json")" = "Welcome to $board_name" ] ||
    fail "the JSON's title: $(jq -c '.windows[0].title' "$json")"
  jq -e --arg name "$first  $surname" '[.windows[0].items[].text] | index($name)' "$json" >/dev/null ||
    fail "the JSON's last caller: $(jq -c '[.windows[0].items[].text]' "$json")"
  [ "$(jq -r '.windows[0].drawn.title' "$json")" = "Welcome to $board_name" ] ||
    fail "the JSON's drawn title: $(jq -c '.windows[0].drawn.title' "$json")"

  # A session's window, its picture and its report, on the caller after.
  session=$scratch/$cp.session
  "${run[@]}" "$host" session -m "$module" --dir "$dir" --codepage "$cp" \
    --system-name "$board_name" --picture "$session.svg" \
    --report-dialog "$session.json" -e "call 1 --first Bo" \
    -e 'expect 1 window contains "Åsa "' -e 'expect 1 window title "Welcome to '"$board_name"'"' \
    >"$session.out" 2>&1 ||
    fail "the session failed: $(tr -d '\r' <"$session.out")"
  tr -d '\r' <"$session.out" | grep -q "Last Caller : Åsa " ||
    fail "the session's text drawing: $(tr -d '\r' <"$session.out" | grep Last)"
  grep -q "<title>Welcome to $board_name</title>" "$session.svg" ||
    fail "the session's picture's title"
  [ "$(jq -r '.windows[0].title' "$session.json")" = "Welcome to $board_name" ] ||
    fail "the session's report's title: $(jq -c '.windows[0].title' "$session.json")"
done

# A name a code page cannot hold is refused, by name, and nothing written.
cp=437
mkdir "$scratch/refused"
status=0
"${run[@]}" "$host" call "$module" --dir "$scratch/refused" --codepage 437 \
  --system-name 'Pay €' --no-wait >"$scratch/refused.out" 2>&1 || status=$?
[ $status -eq 2 ] || fail "a board name 437 cannot hold ended with $status"
grep -q 'code page 437 cannot hold "Pay €"' "$scratch/refused.out" ||
  fail "the refusal does not name the text: $(tr -d '\r' <"$scratch/refused.out")"
[ ! -e "$scratch/refused/call_cnt.cfg" ] || fail "a refused call wrote the record"

[ $failures -eq 0 ] || exit 1
echo "every output shows the names as typed, under UTF-8, 1252, 850 and 437"
