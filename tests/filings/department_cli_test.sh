#!/usr/bin/env bash
# The department's steps from the command line: only with --test-controls, on the database
# file, with the refusal's reason and status 1 when the case's status does not allow it.
server="$1"
source "$(dirname "$0")/../support/clitest.sh"
applying="{0C6D0000-5EED-4C9A-8F00-000000000002}"

ends 2 "$server" --db "$work/demo.db" department ICGMRM receive "$applying"
said "needs --test-controls" "no reason given"

# A squad the squads table does not hold, and a return without a reason, are refused with the
# reason; the case stays as it was.
refused() { ends 1 "$server" --db "$work/demo.db" --demo --test-controls department ICGMRM "$@"; }
refused receive "$applying" 999
said "分隊代碼「999」不在分隊資料中" "an unknown squad"
refused return "$applying"
said "退件須有理由" "a return without a reason"
refused return "$applying" "   "
said "退件須有理由" "a return with a blank reason"

# The list shows every case with its key, status, name, owner and dates; of one user when
# asked, so that a person trying the demo finds the key of a case they just made.
listed="$("$server" --db "$work/demo.db" --test-controls department ICGMRM list)"
grep -q "^CGMID	狀態	名稱	申請人	申請日期	收件日期$" <<<"$listed" || fail "list has no heading: $listed"
grep -q "^$applying	申請中	港灣購物中心	1234王小明	20[0-9-]* [0-9:]*	$" <<<"$listed" || fail "list: $listed"
grep -q "5678李大華" <<<"$listed" || fail "list leaves out another user's cases: $listed"
mine="$("$server" --db "$work/demo.db" --test-controls department ICGMRM list 5678李大華)"
grep -q "1234王小明" <<<"$mine" && fail "a user's list shows another user's cases: $mine"
[ "$(grep -c "5678李大華" <<<"$mine")" -eq 2 ] || fail "one user's list: $mine"

out="$("$server" --db "$work/demo.db" --demo --test-controls department ICGMRM receive "$applying" 103)"
[ "$out" = "ICGMRM $applying: 已收件" ] || fail "receive printed: $out"

ends 1 "$server" --db "$work/demo.db" --test-controls department ICGMRM receive "$applying"
said "只有「申請中」的案件可以收件" "no reason for the refusal"

out="$("$server" --db "$work/demo.db" --test-controls department ICGMRM return "$applying" "請補附平面圖")"
[ "$out" = "ICGMRM $applying: 已退件" ] || fail "return printed: $out"

# The hazardous-materials modules: the demo case in "申請中" received by the squad its applicant
# chose, then read back with its record.
for module in ICHMRM:CHM:01 ICIMRM:CIM:02 ICJMRM:CJM:03; do
  IFS=: read -r name code group <<<"$module"
  case_id="{0C6D0000-5EED-4C9A-8F$group-000000000002}"
  out="$("$server" --db "$work/demo.db" --test-controls department "$name" receive "$case_id")"
  [ "$out" = "$name $case_id: 已收件" ] || fail "$name receive printed: $out"
  read_out="$("$server" --db "$work/demo.db" --test-controls department "$name" read "$case_id")"
  grep -q "^$code: .*${code}STATUS=已收件" <<<"$read_out" || fail "$name read: $read_out"
  grep -q "^${code:0:2}R: .*${code:0:2}RNO=" <<<"$read_out" || fail "$name read shows no record: $read_out"
  grep -q "^${code}ATTS: .*XSIZE=[1-9]" <<<"$read_out" || fail "$name read shows no contents: $read_out"
done
echo "ok"
