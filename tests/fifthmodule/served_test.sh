#!/usr/bin/env bash
# The fifth module is served by fire-server's program when its list names it, and fire-server's
# own list does not: --help names what each serves, in the list's order, and the department's
# steps reach the fifth module's demo cases only where it is served.
source "$(dirname "$0")/../support/clitest.sh"
server="$1"
with_fifth="$2"

served() { "$1" --help | sed -n '/^The filing modules it serves:$/,$p' | tail -n +2; }
program="$(served "$server")"
for module in "ICGMRM  防火管理申請" "ICHMRM  公共危險物品申請" "ICIMRM  可燃性高壓氣體申請" \
  "ICJMRM  危險物品既設合法申請"; do
  grep -qx "  $module" <<<"$program" || fail "fire-server --help leaves out $module: $program"
done
grep -q "ICXMRM" <<<"$program" && fail "fire-server --help names the fifth module: $program"
[ "$(served "$with_fifth")" = "$(printf '%s\n  %s' "$program" "ICXMRM  測試模組申請")" ] \
  || fail "the program with the fifth module: $(served "$with_fifth")"

applying="{0C6D0000-5EED-4C9A-8F04-000000000002}"
listed="$("$with_fifth" --db "$work/demo.db" --demo --test-controls department ICXMRM list)"
grep -q "^CXMID	狀態	名稱	申請人	申請日期	收件日期$" <<<"$listed" || fail "list has no heading: $listed"
grep -q "^$applying	申請中	測試工廠	1234王小明	20[0-9-]* [0-9:]*	$" <<<"$listed" || fail "list: $listed"
[ "$(grep -c "5678李大華" <<<"$listed")" -eq 2 ] || fail "the other user's demo cases: $listed"
out="$("$with_fifth" --db "$work/demo.db" --test-controls department ICXMRM receive "$applying")"
[ "$out" = "ICXMRM $applying: 已收件" ] || fail "receive printed: $out"

ends 2 "$server" --db "$work/demo.db" --test-controls department ICXMRM list
said "unknown module ICXMRM" "fire-server serves the fifth module"
