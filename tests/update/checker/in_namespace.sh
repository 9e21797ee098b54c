#!/bin/sh
# Run as: sh in_namespace.sh SERVER-SCRIPT HOST TEST-BINARY [ARGUMENTS...]
# Runs the test binary inside a private network and mount namespace, where HOST resolves to
# loopback, a test CA replaces the system bundle and SERVER-SCRIPT answers https on port 443 from
# a fresh folder named by HOLLERDYNE_SERVE_DIR; nothing outside the namespace changes. Without
# root the binary runs as it is, and its tests skip.
set -eu
server="$1"; host="$2"; shift 2

if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi

if [ -z "${HOLLERDYNE_IN_NAMESPACE:-}" ]; then
    HOLLERDYNE_IN_NAMESPACE=1 exec unshare -n -m -- sh "$0" "$server" "$host" "$@"
fi

work="$(mktemp -d)"
server_pid=""
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
ip link set lo up

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=Hollerdyne Test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign" -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=$host" -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
printf 'subjectAltName=DNS:%s\n' "$host" > "$work/san.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial -days 2 \
    -extfile "$work/san.ext" -out "$work/server.pem" 2>/dev/null
printf '127.0.0.1 localhost\n127.0.0.1 %s\n' "$host" > "$work/hosts"

mount --bind "$work/ca.pem" /etc/ssl/certs/ca-certificates.crt
mount --bind "$work/hosts" /etc/hosts

mkdir "$work/serve"
python3 "$server" --port 443 --cert "$work/server.pem" --key "$work/server.key" --root "$work/serve" \
    > "$work/port.txt" &
server_pid=$!
tries=0
until [ -s "$work/port.txt" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "server did not start" >&2; exit 1; }
    sleep 0.1
done

HOLLERDYNE_SERVE_DIR="$work/serve" "$@"
