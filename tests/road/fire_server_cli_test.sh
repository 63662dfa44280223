#!/usr/bin/env bash
# fire-server as a program: its options, its start with a database file, and its stop by pid.
set -euo pipefail
server="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$server" --help | grep -q -- "--test-controls" || fail "--help does not list the options"
set +e
"$server" --refuse-login x 2>/dev/null; rc=$?
"$server" --port 70000 2>/dev/null; rc2=$?
set -e
[ "$rc" -eq 2 ] || fail "a test control without --test-controls was accepted ($rc)"
[ "$rc2" -eq 2 ] || fail "a port out of range was accepted ($rc2)"

printf 'updater' > "$work/UpdateCln"
"$server" --port 0 --db "$work/demo.db" --demo --put-file "UpdateCln:1.0.0.2:$work/UpdateCln" > "$work/out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$work/out" && break
  sleep 0.1
done
url="$(sed -n 's/^listening on //p' "$work/out")"
[ -n "$url" ] || fail "the server did not start: $(cat "$work/out")"
case "$url" in http://127.0.0.1:*) ;; *) fail "not bound to loopback: $url" ;; esac
curl -fsS "$url/Qor" | grep -q "使用教學" || fail "no tutorial page"
[ -s "$work/demo.db" ] || fail "no database file"

# A second server on the same port does not start beside the first.
port="${url##*:}"
set +e
timeout 10 "$server" --port "$port" > "$work/second" 2>&1; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a second server on port $port ended with $rc: $(cat "$work/second")"
grep -q "in use" "$work/second" || fail "no clear reason for the busy port: $(cat "$work/second")"
curl -fsS "$url/Qor" | grep -q "使用教學" || fail "the first server stopped answering"
kill "$pid"
wait "$pid" || fail "the server did not end cleanly"
pid=""
echo "ok"
