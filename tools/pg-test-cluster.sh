#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: `start DIR` makes a new cluster in DIR (removing
# whatever an earlier run left there), owned by the `postgres` system user when run as root (the
# server refuses to run as root), listening on a Unix socket in DIR/socket only, with a password
# generated for its superuser and written to DIR/password (readable by the caller only); `stop DIR`
# stops it and removes DIR. The tests find it through DIR (VQ_PG_CLUSTER). `start DIR --durable`
# keeps the server's writes durable (fsync on), as the benchmarks measure it.
set -euo pipefail

action=${1:?usage: pg-test-cluster.sh start|stop DIR}
dir=${2:?usage: pg-test-cluster.sh start|stop DIR}
port=5432
durable=${3:-}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bindir" ]; then
    echo "PostgreSQL server programs not found (tools/setup.sh installs postgresql-15)" >&2
    exit 1
fi

as_owner() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop_cluster() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case "$action" in
start)
    stop_cluster
    mkdir -p "$dir/socket" "$dir/data"
    chmod 700 "$dir/data"
    umask 077
    head -c 24 /dev/urandom | base64 | tr -d '/+=\n' >"$dir/password"
    if [ "$(id -u)" = 0 ]; then
        chmod 755 "$dir"
        chown postgres "$dir/socket" "$dir/data"
        install -o postgres -m 600 "$dir/password" "$dir/pwfile"
    else
        cp "$dir/password" "$dir/pwfile"
    fi
    as_owner "$bindir/initdb" -D "$dir/data" -U postgres --pwfile="$dir/pwfile" -E UTF8 --locale=C \
        --auth-local=scram-sha-256 --auth-host=scram-sha-256 --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    rm -f "$dir/pwfile"
    # Speed over durability: the cluster lives for one test run.
    speed="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    [ "$durable" = --durable ] && speed=""
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -p $port $speed \
            -c max_connections=200 \
            -c shared_buffers=64MB" start >/dev/null ||
        { cat "$dir/data/server.log" >&2; exit 1; }
    ;;
stop)
    stop_cluster
    ;;
*)
    echo "usage: pg-test-cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
