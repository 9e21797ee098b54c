#!/usr/bin/env bash
# Fetches the DM Sans package (pinned) into build/npm and checks the two faces we embed; idempotent.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
version="0.4.2"
prefix="$root/build/npm"
package="$prefix/node_modules/@expo-google-fonts/dm-sans"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

check() {
    (cd "$package" && sha256sum --quiet --check - <<'SUMS'
20ccb90498d8ca511bb0be31a74eccd5f29fbe1161852ef72781b703929e98ec  400Regular/DMSans_400Regular.ttf
3764a2ce62fa95596c3315c1a0ca379e7cf827ed397c97fc036925b9b20b74dc  700Bold/DMSans_700Bold.ttf
SUMS
    ) >/dev/null 2>&1
}

if [ -f "$package/package.json" ] && grep -q "\"version\": \"$version\"" "$package/package.json" && check; then
    exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
    echo "fonts: installing nodejs and npm"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nodejs npm
fi

echo "fonts: installing @expo-google-fonts/dm-sans@$version"
mkdir -p "$prefix"
npm install --prefix "$prefix" --no-save --no-audit --no-fund --ignore-scripts \
    "@expo-google-fonts/dm-sans@$version" >/dev/null
check || { echo "fonts: the DM Sans files do not match their checksums" >&2; exit 1; }
