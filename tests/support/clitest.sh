# Sourced by the tests that run a program from the command line: a scratch folder $work that
# goes on exit with the program started in the background ($pid), `fail`, and `ends`, which
# runs a command that must end with a given status.
set -euo pipefail
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# ends STATUS COMMAND...: runs the command and fails unless it ended with STATUS; what it wrote
# stays in "$work/out" and "$work/err".
ends() {
  local want="$1" rc
  shift
  set +e
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
  set -e
  [ "$rc" -eq "$want" ] || fail "\"$*\" ended with $rc, not $want: $(cat "$work/err")"
}

# said PATTERN WHAT: fails unless the last command's errors match PATTERN.
said() {
  grep -q -- "$1" "$work/err" || fail "$2: $(cat "$work/err")"
}

# serve ARGS...: starts $server in the background with ARGS ($pid) and sets $url to the address
# it listens on; what it writes goes to "$work/server.log".
serve() {
  "$server" "$@" >"$work/server.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    grep -q "listening on" "$work/server.log" && break
    sleep 0.1
  done
  url="$(sed -n 's/^listening on //p' "$work/server.log")"
  [ -n "$url" ] || fail "the server did not start: $(cat "$work/server.log")"
}
