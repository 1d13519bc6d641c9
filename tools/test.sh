#!/usr/bin/env bash
# Installs the dependencies, builds everything with warnings as errors and runs every test:
# the whole suite under a virtual X server (GL and GUI tests need one), the Debian package's
# check, then the whole suite again, display and program tests included, under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then bash tools/install-deps.sh; else sudo bash tools/install-deps.sh; fi

# The core stays free of Qt and GL, and its libraries keep their order.
bash tools/check-layers.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"

ORVELLE_BUILD_DIR=build bash tools/build.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELLE_WERROR=ON
# Without -noreset the server resets when its last client leaves, and a test starting then cannot
# connect.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j 2

# --- The Debian package of that build: its files, its dependencies, lintian's verdict. ---
bash tools/check-package.sh build
# --- end of the package check ---

# The sanitizer tree leaves out the benchmarks, generators and demo, which no test runs. At -O1 the
# instrumented tests run several times faster than at -O0, for a little more compiling; line
# tables (-g1) are all a report needs.
ORVELLE_BUILD_DIR=build-sanitize bash tools/build.sh -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DORVELLE_WERROR=ON -DORVELLE_BENCH=OFF -DORVELLE_TOOLS=OFF \
  -DORVELLE_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j 2 -LE display
# The leak checker's tracer now and then crashes in a process that runs the GL driver's threads, so
# the tests that open a display (the program's child included) run without it.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build-sanitize --output-on-failure -j 2 -L display

# A minute of fuzzing over the seeds and what earlier runs kept; longer runs are for a fuzzing
# session of its own (tools/fuzz.sh SECONDS).
if [ -x tools/fuzz.sh ] && [ "${ORVELLE_FUZZ_SECONDS:-60}" -gt 0 ]; then
  bash tools/fuzz.sh "${ORVELLE_FUZZ_SECONDS:-60}"
fi
