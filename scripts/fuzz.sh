#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz into build-fuzz/ and runs each for SECONDS
# (default 30), as many at once as PACKWELL_JOBS (2); exits non-zero when any target finds an
# input that breaks it. New inputs collect in build-fuzz/corpus/, findings in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=${1:-30}
jobs=${PACKWELL_JOBS:-2}
source scripts/compiler-cache.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPACKWELL_FUZZ=ON -DPACKWELL_BASE_URL=http://127.0.0.1:9 "${cache_launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$jobs" --target packwell_fuzz

# One target: its stats line, or its log's end and a mark in build-fuzz/failed-TARGET.
fuzz_one() {
  local seeds=$1 target corpus
  target=$(basename "$seeds")
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus" build-fuzz/findings
  # The first folder takes what the run finds new; the seeds in the repository stay as they are.
  if build-fuzz/tests/fuzz/fuzz_"$target" "$corpus" "$seeds" -dict=tests/fuzz/dict/"$target".dict \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/"$target"- >build-fuzz/fuzz_"$target".log 2>&1; then
    grep -h 'stat::number_of_executed_units' build-fuzz/fuzz_"$target".log | sed "s/^/fuzz_$target: /" || true
  else
    tail -n 40 build-fuzz/fuzz_"$target".log
    touch build-fuzz/failed-"$target"
  fi
}

# As many targets at once as build jobs: each is one process on one core.
rm -f build-fuzz/failed-*
running=0
for seeds in tests/fuzz/corpus/*/; do
  echo "== fuzz_$(basename "$seeds") for ${seconds}s"
  fuzz_one "$seeds" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=()
for mark in build-fuzz/failed-*; do
  [[ -e $mark ]] && failed+=("${mark#build-fuzz/failed-}")
done
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in build-fuzz/findings/, logs in build-fuzz/fuzz_*.log)" >&2
  exit 1
fi
