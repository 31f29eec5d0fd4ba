#!/usr/bin/env bash
# The executable's headless start on a fresh working directory: the first set-up, the first login
# setting the first operator's password (read from standard input), a wrong password ending the
# start, a headless run without --login refused, and a database gone missing reported with where
# it was expected, without a new one made.
#
#   headless_login_test.sh VQCARE
set -uo pipefail
vqcare=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
work="$dir/work"
fail() { echo "FAILED: $*"; exit 1; }

out=$(echo "first-pw" | "$vqcare" --workdir "$work" --headless --login 0001 2>&1) || fail "first start: $out"
grep -q "operator 0001 logged in" <<<"$out" || fail "first start did not log in: $out"
grep -q "first-pw" <<<"$out" && fail "the password was printed"
[[ $(stat -c %a "$work") == 700 && $(stat -c %a "$work/autodsn100.db") == 600 ]] || fail "modes of $work"

out=$(echo "first-pw" | "$vqcare" --workdir "$work" --headless --login 0001 2>&1) || fail "second start: $out"
out=$(echo "other-pw" | "$vqcare" --workdir "$work" --headless --login 0001 2>&1) && fail "a wrong password started: $out"
grep -q "操作员编号或密码错误" <<<"$out" || fail "a wrong password was not said: $out"
out=$("$vqcare" --workdir "$work" --headless </dev/null 2>&1) && fail "a headless run without a login started: $out"
grep -q -- "--login OPERATOR" <<<"$out" || fail "no word of --login: $out"

mv "$work/autodsn100.db" "$dir/kept.db"
out=$(echo "first-pw" | "$vqcare" --workdir "$work" --headless --login 0001 2>&1) && fail "started without its database: $out"
grep -q "the database $work/autodsn100.db is missing" <<<"$out" || fail "the missing database was not named: $out"
[[ -e "$work/autodsn100.db" ]] && fail "a new database was made"
echo "ok"
