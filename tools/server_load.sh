#!/usr/bin/env bash
# Bounded loopback load test of corvath-server: 200 concurrent players polling the
# reward list and uploading gems for 10 s each run, paced at 2,500 requests a second
# (the players' beat) and then unpaced (the most the servers take), against
#   1. one server on SQLite,
#   2. one server on PostgreSQL (a throwaway cluster on a Unix socket),
#   3. two server processes sharing that PostgreSQL database.
# Every server and the cluster run on this machine and are stopped at the end.
#   tools/server_load.sh [CLIENTS] [SECONDS] [RATE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
clients=${1:-200}
seconds=${2:-10}
rate=${3:-2500}
bash "$root/tools/deps.sh"
export CCACHE_BASEDIR="$root"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target corvath-server bench_server_load -j "${JOBS:-4}" >/dev/null
server="$root/build/release/server/corvath-server"
load="$root/build/release/bench/bench_server_load"

work=$(mktemp -d /tmp/corvath-load-XXXXXX)
pids=()
pgbin=""
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -n "$pgbin" ] && [ -d "$work/pg" ]; then
    $as_pg "$pgbin/pg_ctl" -D "$work/pg" -m fast stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# start NAME [serve options...]: a server with its own data dir; sets $port.
# (Not in a subshell, so the server's id stays in $pids for the clean-up.)
start() {
  local name=$1; shift
  mkdir -p "$work/$name"
  "$server" serve --data-dir "$work/$name" --port 0 --port-file "$work/$name/port" "$@" \
    >"$work/$name/log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -s "$work/$name/port" ] && break; sleep 0.05; done
  port=$(cat "$work/$name/port")
}

# run SETTINGS URL...: the paced run, then the unpaced one.
run() {
  local settings=$1; shift
  local urls=()
  for u in "$@"; do urls+=(--url "$u"); done
  "$load" --client-settings "$settings" "${urls[@]}" --clients "$clients" --seconds "$seconds" \
    --rate "$rate"
  "$load" --client-settings "$settings" "${urls[@]}" --clients "$clients" --seconds "$seconds"
}

echo "== SQLite, one process"
start sqlite
run "$work/sqlite/client.toml" "https://127.0.0.1:$port"

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$pgbin" ]; then echo "PostgreSQL not installed: skipped"; exit 0; fi
as_pg=""
if [ "$(id -u)" -eq 0 ]; then as_pg="runuser -u postgres --"; chown postgres "$work"; fi
$as_pg "$pgbin/initdb" -D "$work/pg" -U postgres --auth=trust -E UTF8 --no-sync >/dev/null
$as_pg "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w -o \
  "-k $work -c listen_addresses='' -c max_connections=300 -c shared_buffers=256MB" start >/dev/null
$as_pg "$pgbin/psql" -h "$work" -U postgres -q -c "CREATE DATABASE corvath" postgres
db="postgresql:///corvath?host=$work&user=postgres"

echo "== PostgreSQL, one process"
start pg1 --db "$db"
run "$work/pg1/client.toml" "https://127.0.0.1:$port"
last=$((${#pids[@]} - 1))
kill "${pids[$last]}"; wait "${pids[$last]}" 2>/dev/null || true; unset "pids[$last]"

echo "== PostgreSQL, two processes sharing the database"
# The second process uses the first one's keys and certificate, as a deployment would.
start pg2a --db "$db"
port1=$port
mkdir -p "$work/pg2b"
cp "$work/pg2a/"{ca.pem,ca.key,server.pem,server.key,rsa_private.pem} "$work/pg2b/"
sed "s#$work/pg2a#$work/pg2b#" "$work/pg2a/secrets.toml" >"$work/pg2b/secrets.toml"
chmod 600 "$work/pg2b/"*
start pg2b --db "$db"
port2=$port
run "$work/pg2a/client.toml" "https://127.0.0.1:$port1" "https://127.0.0.1:$port2"
