#!/usr/bin/env bash
# Builds the map file reader's libFuzzer target with clang into build-fuzz/ and runs it for
# SECONDS seconds (default 60) over fuzz/corpus; fails when the fuzzer finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=build-fuzz
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLE_FUZZ=ON -DORVELLE_GUI=OFF -DORVELLE_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage-ignore.txt -fsanitize-ignorelist=$PWD/fuzz/sanitizer-ignore.txt"
fi
cmake --build "$build_dir" -j "${ORVELLE_JOBS:-2}" --target orvelle-fuzz-mapfile

# New inputs go to the run corpus (not kept in the repository); the seeds stay as they are.
mkdir -p fuzz/corpus-run "$build_dir/artifacts"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build_dir/bin/orvelle-fuzz-mapfile" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -max_len=16384 -timeout=30 -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/" \
  -dict=fuzz/mapfile.dict fuzz/corpus-run fuzz/corpus
