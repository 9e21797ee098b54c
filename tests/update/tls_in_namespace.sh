#!/bin/sh
# Run as: unshare -n -m -- sh tls_in_namespace.sh WORK-DIR SERVER-SCRIPT PROBE KEY-HEX URL...
# Inside a private network and mount namespace: a test CA replaces the system bundle and
# updates.hollerdyne.test resolves to loopback, so nothing outside the namespace changes.
set -eu
work="$1"; server="$2"; shift 2
cd "$work"
ip link set lo up

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=Hollerdyne Test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign" -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=updates.hollerdyne.test" -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=DNS:updates.hollerdyne.test\n' > san.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile san.ext -out server.pem 2>/dev/null
printf '127.0.0.1 localhost\n127.0.0.1 updates.hollerdyne.test\n127.0.0.1 untrusted.hollerdyne.test\n' > hosts

mount --bind ca.pem /etc/ssl/certs/ca-certificates.crt
mount --bind hosts /etc/hosts

python3 "$server" --port 443 --cert server.pem --key server.key --manifest manifest.json > port.txt &
server_pid=$!
tries=0
until [ -s port.txt ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "server did not start" >&2; kill "$server_pid"; exit 1; }
    sleep 0.1
done

status=0
"$@" || status=$?
kill "$server_pid"
exit "$status"
