#!/usr/bin/env bash
# Installs the dependencies, builds Orvelle and starts the program from the repository root, where
# the default skin directory "skin" is found. Until a map has been opened once (no "lastmap" in
# build/bin/orvelle.ini) the program starts on the demo map; extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then bash tools/install-deps.sh; else sudo bash tools/install-deps.sh; fi
bash tools/build.sh

build_dir=${ORVELLE_BUILD_DIR:-build}
settings="$build_dir/bin/orvelle.ini"
args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -f maps/demo.qmap ] &&
   ! { [ -f "$settings" ] && grep -qiE '^[[:space:]]*lastmap[[:space:]]*=[[:space:]]*[^[:space:]]' "$settings"; }; then
  args=(maps/demo.qmap)
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
exec "$build_dir/bin/orvelle" "${args[@]}"
