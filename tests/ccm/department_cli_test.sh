#!/usr/bin/env bash
# The department's steps on a declaration from the command line: only with --test-controls,
# on the database a running server uses; a step out of turn says why and changes nothing.
set -euo pipefail
server="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

accepted='{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}'
editing='{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}'

set +e
"$server" --db "$work/demo.db" --demo department ICCMRM archive "$accepted" 2>/dev/null; rc=$?
"$server" --empty-next-print 2>/dev/null; rc2=$?
set -e
[ "$rc" -eq 2 ] || fail "a department step without --test-controls was accepted ($rc)"
[ "$rc2" -eq 2 ] || fail "--empty-next-print without --test-controls was accepted ($rc2)"

out="$("$server" --db "$work/demo.db" --demo --test-controls department ICCMRM archive "$accepted")"
[ "$out" = "ICCMRM $accepted: 已受理" ] || fail "archive said: $out"

set +e
"$server" --db "$work/demo.db" --test-controls department ICCMRM receive "$editing" 2>"$work/err"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "receiving a case not filed was not refused ($rc)"
grep -q "編輯中" "$work/err" || fail "the refusal does not say why: $(cat "$work/err")"
out="$("$server" --db "$work/demo.db" --test-controls department ICCMRM receive "$editing" 2>&1 || true)"
echo "$out" | grep -q "編輯中" || fail "the case changed: $out"
# A return without a reason is refused; the list shows the declarations with their keys.
set +e
"$server" --db "$work/demo.db" --test-controls department ICCMRM return "$editing" 2>"$work/err"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a return without a reason ended with $rc"
grep -q "退件須有理由" "$work/err" || fail "the refusal does not say why: $(cat "$work/err")"
listed="$("$server" --db "$work/demo.db" --test-controls department ICCMRM list 1234王小明)"
grep -q "^CCMID	狀態	場所名稱	申請人	申報日期	受理日期$" <<<"$listed" || fail "list has no heading: $listed"
grep -q "^$editing	編輯中	霽光商行	1234王小明		$" <<<"$listed" || fail "list: $listed"
grep -q "^$accepted	已受理	松濤補習班	1234王小明	20[0-9-]* [0-9:]*	20[0-9-]* [0-9:]*$" <<<"$listed" || fail "list: $listed"
echo "ok"
