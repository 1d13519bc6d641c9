#!/usr/bin/env bash
# Configures and builds Orvelle into build/ (or $ORVELLE_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVELLE_BUILD_DIR:-build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "${generator[@]}" "$@"
else
  cmake -S . -B "$build_dir" "$@"
fi
cmake --build "$build_dir" -j "${ORVELLE_JOBS:-2}"
