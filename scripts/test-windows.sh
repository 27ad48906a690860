#!/usr/bin/env bash
# Builds the Windows programs and their tests (build-win/) and runs the tests under Wine.
# Run scripts/install-deps.sh first (scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${PACKWELL_JOBS:-2}
source scripts/compiler-cache.sh
# Line tables only, as the Linux test build: full debugging information costs the cross build a
# third of its time.
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  "${cache_launcher[@]}" -DPACKWELL_BASE_URL=http://127.0.0.1:9 >/dev/null
# The build's Wine server (started by test discovery) ends with this script.
trap 'WINEPREFIX="$PWD/build-win/wineprefix" wineserver -k 2>/dev/null || true' EXIT
cmake --build build-win -j"$jobs"
# Wine now and then stalls a program for a minute or more, at times after its test has passed
# (seen once each on the process look-up and manifest memory tests, in different runs): a test that
# fails is run once more, and fails the leg only when it fails again.
scripts/offline.sh ctest --test-dir build-win --no-tests=error --output-on-failure -j"$jobs" \
  --timeout 120 --repeat until-pass:2
