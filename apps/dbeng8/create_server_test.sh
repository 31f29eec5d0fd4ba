#!/usr/bin/env bash
# The engine's --create-server on the test cluster, as the README has a workshop do it: in an empty
# database owned by a login of its own (no superuser) that the settings name, the tables and the
# demo shop (each identity going on after the rows copied), the password named in the settings file
# only and never printed; a second creation on the same database refused with the server's message
# and nothing changed; settings without database_server refused.
#
#   create_server_test.sh DBENG8 CLUSTER
set -uo pipefail
engine=$1
cluster=$2
dir=$(mktemp -d)
db="vqt_engine_$$"
desk="vqt_desk_$$"
password=$(cat "$cluster/password")
desk_password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
# psql reads the passwords from its environment and its input, never from its arguments.
ask() { PGPASSWORD=$password psql -h "$cluster/socket" -U postgres -X -q -t -A "$@"; }
trap 'ask -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1
      ask -d postgres -c "DROP ROLE IF EXISTS $desk" >/dev/null 2>&1; rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

ask -d postgres <<<"CREATE ROLE $desk LOGIN PASSWORD '$desk_password'" || fail "cannot make the login"
ask -d postgres -c "CREATE DATABASE $db OWNER $desk ENCODING 'UTF8' LOCALE 'C' TEMPLATE template0" ||
    fail "cannot make the database"
umask 077
printf 'database_user=%s\ndatabase_password=%s\ndatabase_server=%s:5432/%s\n' \
    "$desk" "$desk_password" "$cluster/socket" "$db" >"$dir/vqcare.ini"

out=$("$engine" --create-server --demo-shop --settings "$dir/vqcare.ini" 2>&1) || fail "the creation failed: $out"
grep -q "created the workshop's tables" <<<"$out" || fail "no word of the creation: $out"
grep -qF "$desk_password" <<<"$out" && fail "the password was printed"
complaints=$(ask -d "$db" -c "select count(*) from vq_kvrp_repair_shouhou_tousu")
(( complaints > 0 )) || fail "the demo shop has no complaints: $complaints"
next=$(ask -d "$db" -c "insert into vq_kvrp_repair_shouhou_tousu (yw_code) values ('TS-ENGINE-TEST') returning xh")
highest=$(ask -d "$db" -c "select max(xh) from vq_kvrp_repair_shouhou_tousu where yw_code <> 'TS-ENGINE-TEST'")
(( next > highest )) || fail "the identity does not go on after the rows copied: $next after $highest"

out=$("$engine" --create-server --demo-shop --settings "$dir/vqcare.ini" 2>&1) && fail "a second creation passed: $out"
grep -q "already exists" <<<"$out" || fail "the second creation does not say why: $out"
[[ $(ask -d "$db" -c "select count(*) from vq_kvrp_repair_shouhou_tousu") == $((complaints + 1)) ]] ||
    fail "the second creation changed the complaints"

printf 'database_user=%s\ndatabase_password=%s\n' "$desk" "$desk_password" >"$dir/embedded.ini"
out=$("$engine" --create-server --settings "$dir/embedded.ini" 2>&1) && fail "a creation without a server passed: $out"
grep -q "names no database_server" <<<"$out" || fail "no word of the missing setting: $out"
echo "ok"
