#!/usr/bin/env bash
# The engine's --create-server on the test cluster: in an empty database that the settings name,
# the tables and the demo shop (each identity going on after the rows copied), the password named
# in the settings file only and never printed; a second creation on the same database refused with
# the server's message and nothing changed; settings without database_server refused.
#
#   create_server_test.sh DBENG8 CLUSTER
set -uo pipefail
engine=$1
cluster=$2
dir=$(mktemp -d)
db="vqt_engine_$$"
password=$(cat "$cluster/password")
# psql reads the password from its environment, never from its arguments.
ask() { PGPASSWORD=$password psql -h "$cluster/socket" -U postgres -X -q -t -A "$@"; }
trap 'ask -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1; rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

ask -d postgres -c "CREATE DATABASE $db TEMPLATE template0" || fail "cannot make the database"
umask 077
printf 'database_user=postgres\ndatabase_password=%s\ndatabase_server=postgres@%s:5432/%s\n' \
    "$password" "$cluster/socket" "$db" >"$dir/vqcare.ini"

out=$("$engine" --create-server --demo-shop --settings "$dir/vqcare.ini" 2>&1) || fail "the creation failed: $out"
grep -q "created the workshop's tables" <<<"$out" || fail "no word of the creation: $out"
grep -qF "$password" <<<"$out" && fail "the password was printed"
complaints=$(ask -d "$db" -c "select count(*) from vq_kvrp_repair_shouhou_tousu")
(( complaints > 0 )) || fail "the demo shop has no complaints: $complaints"
next=$(ask -d "$db" -c "insert into vq_kvrp_repair_shouhou_tousu (yw_code) values ('TS-ENGINE-TEST') returning xh")
highest=$(ask -d "$db" -c "select max(xh) from vq_kvrp_repair_shouhou_tousu where yw_code <> 'TS-ENGINE-TEST'")
(( next > highest )) || fail "the identity does not go on after the rows copied: $next after $highest"

out=$("$engine" --create-server --demo-shop --settings "$dir/vqcare.ini" 2>&1) && fail "a second creation passed: $out"
grep -q "already exists" <<<"$out" || fail "the second creation does not say why: $out"
[[ $(ask -d "$db" -c "select count(*) from vq_kvrp_repair_shouhou_tousu") == $((complaints + 1)) ]] ||
    fail "the second creation changed the complaints"

printf 'database_user=postgres\ndatabase_password=%s\n' "$password" >"$dir/embedded.ini"
out=$("$engine" --create-server --settings "$dir/embedded.ini" 2>&1) && fail "a creation without a server passed: $out"
grep -q "names no database_server" <<<"$out" || fail "no word of the missing setting: $out"
echo "ok"
