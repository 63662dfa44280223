#!/usr/bin/env bash
# The client replacing itself, as real programs: the client finds a newer version of itself on
# the server, starts the updater beside it and ends; the updater swaps the new client in and
# starts it. The "new client" here is a script that leaves a mark.
server="$1" client="$2" updater="$3"
source "$(dirname "$0")/../support/clitest.sh"

mkdir "$work/program" "$work/runtime"
chmod 700 "$work/runtime"
cp "$client" "$updater" "$work/program/"
printf '#!/bin/sh\necho "new client" > "%s/mark"\n' "$work" > "$work/new-client"

serve --port 0 --put-file "fire-client:9.0.0.0:$work/new-client"

set +e
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen FIRE_SERVER_URL="$url" \
  timeout 30 "$work/program/fire-client" > "$work/client.log" 2>&1
rc=$?
set -e
[ "$rc" -eq 4 ] || fail "the client did not end for the update (exit $rc): $(cat "$work/client.log")"
for _ in $(seq 1 200); do
  [ -s "$work/mark" ] && break
  sleep 0.1
done
[ "$(cat "$work/mark" 2>/dev/null)" = "new client" ] || fail "the new client did not run"
cmp -s "$work/new-client" "$work/program/fire-client" || fail "the client file was not replaced"
[ -x "$work/program/fire-client" ] || fail "the new client is not executable"
ls "$work/program" | grep -q '\.part$' && fail "a temporary file was left"
echo "ok"
