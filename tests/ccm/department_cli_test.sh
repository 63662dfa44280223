#!/usr/bin/env bash
# The department's steps on a declaration from the command line: only with --test-controls,
# on the database a running server uses; a step out of turn says why and changes nothing.
server="$1"
source "$(dirname "$0")/../support/clitest.sh"

accepted='{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}'
editing='{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}'

ends 2 "$server" --db "$work/demo.db" --demo department ICCMRM archive "$accepted"
ends 2 "$server" --empty-next-print

out="$("$server" --db "$work/demo.db" --demo --test-controls department ICCMRM archive "$accepted")"
[ "$out" = "ICCMRM $accepted: 已受理" ] || fail "archive said: $out"

ends 1 "$server" --db "$work/demo.db" --test-controls department ICCMRM receive "$editing"
said "編輯中" "the refusal does not say why"
out="$("$server" --db "$work/demo.db" --test-controls department ICCMRM receive "$editing" 2>&1 || true)"
echo "$out" | grep -q "編輯中" || fail "the case changed: $out"
# A return without a reason is refused; the list shows the declarations with their keys.
ends 1 "$server" --db "$work/demo.db" --test-controls department ICCMRM return "$editing"
said "退件須有理由" "the refusal does not say why"
listed="$("$server" --db "$work/demo.db" --test-controls department ICCMRM list 1234王小明)"
grep -q "^CCMID	狀態	場所名稱	申請人	申報日期	受理日期$" <<<"$listed" || fail "list has no heading: $listed"
grep -q "^$editing	編輯中	霽光商行	1234王小明		$" <<<"$listed" || fail "list: $listed"
grep -q "^$accepted	已受理	松濤補習班	1234王小明	20[0-9-]* [0-9:]*	20[0-9-]* [0-9:]*$" <<<"$listed" || fail "list: $listed"
echo "ok"
