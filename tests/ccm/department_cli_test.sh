#!/usr/bin/env bash
# fire-department against fire-server as programs: the department's steps exist only on a
# server started with --test-controls, and a step out of turn is refused.
set -euo pipefail
server="$1"
department="$2"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start() { # name, options...: starts a server on a free port, sets $url
  local name="$1"; shift
  "$server" --port 0 --db "$work/$name.db" "$@" > "$work/$name.out" 2>&1 &
  pids+=("$!")
  for _ in $(seq 1 100); do
    grep -q "listening on" "$work/$name.out" && break
    sleep 0.1
  done
  url="$(sed -n 's/^listening on //p' "$work/$name.out")"
  [ -n "$url" ] || fail "the server did not start: $(cat "$work/$name.out")"
}

"$department" --help | grep -q "refuse-next-apply" || fail "--help does not list the steps"
set +e
"$department" 2>/dev/null; rc=$?
"$department" accept 2>/dev/null; rc2=$?
set -e
[ "$rc" -eq 2 ] && [ "$rc2" -eq 2 ] || fail "usage errors gave $rc and $rc2"

accepted='{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}'
editing='{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}'

start plain --demo
set +e
out="$("$department" --server "$url" archive "$accepted" 2>&1)"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a server without test controls ran a step ($rc)"
echo "$out" | grep -q -- "--test-controls" || fail "no hint at --test-controls: $out"

start controlled --demo --test-controls
"$department" --server "$url" archive "$accepted" | grep -q "done: archive" || fail "archive"
set +e
out="$(FIRE_SERVER_URL="$url" "$department" receive "$editing" 2>&1)"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "receiving a case not filed was not refused ($rc)"
echo "$out" | grep -q "編輯中" || fail "the refusal does not name the status: $out"
FIRE_SERVER_URL="$url" "$department" fail-next-print > /dev/null || fail "fail-next-print"
echo "ok"
