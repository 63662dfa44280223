#!/usr/bin/env bash
# fire-server as a program: its options, its start with a database file, and its stop by pid.
server="$1"
source "$(dirname "$0")/../support/clitest.sh"

"$server" --help | grep -q -- "--test-controls" || fail "--help does not list the options"
ends 2 "$server" --refuse-login x
ends 2 "$server" --port 70000

printf 'updater' > "$work/UpdateCln"
serve --port 0 --db "$work/demo.db" --demo --put-file "UpdateCln:1.0.0.2:$work/UpdateCln"
case "$url" in http://127.0.0.1:*) ;; *) fail "not bound to loopback: $url" ;; esac
curl -fsS "$url/Qor" | grep -q "使用教學" || fail "no tutorial page"
[ -s "$work/demo.db" ] || fail "no database file"

# A second server on the same port does not start beside the first.
port="${url##*:}"
ends 1 timeout 10 "$server" --port "$port"
grep -q "in use" "$work/out" "$work/err" || fail "no clear reason for the busy port: $(cat "$work/out" "$work/err")"
curl -fsS "$url/Qor" | grep -q "使用教學" || fail "the first server stopped answering"
kill "$pid"
wait "$pid" || fail "the server did not end cleanly"
pid=""
echo "ok"
