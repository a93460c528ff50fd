#!/usr/bin/env bash
# The fuzz targets built with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer: the committed corpora replayed, then every
# target fuzzed for a bounded time, at most one target per core at a time.
# New findings go to build-fuzz/findings/<target>/. Every fuzz program built is
# a target, so a new one needs no change here (its corpus folder may be new).
#   FUZZ_SECONDS  seconds each target runs (default 60)
#   FUZZ_JOBS     targets at a time (default: the number of cores)
#   FUZZ_MERGE=1  afterwards, what the run found that reaches new code is
#                 merged, minimised, into tests/fuzz/corpus/<target>/ (to commit)
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=${FUZZ_JOBS:-$(nproc)}
seconds=${FUZZ_SECONDS:-60}
merge=${FUZZ_MERGE:-0}
started=$(date +%s)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOST_SANITIZE=ON -DOST_BUILD_APP=OFF -DOST_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_programs
ctest --test-dir build-fuzz -R '^fuzz_replay_' -j "$jobs" --output-on-failure --timeout 300

# Each target fuzzes a copy of its corpus; a crash leaves its input in findings.
# Absolute paths: the targets change their working folder, as the client does.
root=$PWD
work=$root/build-fuzz/fuzz-run
rm -rf "$work"
mkdir -p "$work" "$root/build-fuzz/findings"
# The targets are the replay tests that CMake made, one per fuzz program.
targets=$(ctest --test-dir build-fuzz -N -R '^fuzz_replay_' | sed -n 's/^ *Test *#[0-9]*: fuzz_replay_//p')
run_one() {
  local t=$1 seconds=$2 work=$3 root=$4
  mkdir -p "$work/$t" "$root/build-fuzz/findings/$t"
  if [ -d "$root/tests/fuzz/corpus/$t" ]; then
    cp "$root"/tests/fuzz/corpus/"$t"/* "$work/$t"/
  fi
  if "$root"/build-fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
       -max_len=65536 -artifact_prefix="$root/build-fuzz/findings/$t/" "$work/$t" >"$work/$t.log" 2>&1; then
    echo "fuzz $t: clean for ${seconds}s"
  else
    echo "fuzz $t: FAILED, input in build-fuzz/findings/$t/"
    tail -n 60 "$work/$t.log"
    return 1
  fi
}
export -f run_one
# One target per core at a time; more would only share the cores.
status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$work" "$root" || status=$?
if [ "$merge" = 1 ]; then
  for t in $targets; do
    mkdir -p "tests/fuzz/corpus/$t"
    "$root"/build-fuzz/tests/fuzz/fuzz_"$t" -merge=1 -timeout=25 -rss_limit_mb=4096 -max_len=65536 \
      "tests/fuzz/corpus/$t" "$work/$t" >"$work/$t.merge.log" 2>&1 || status=1
  done
fi
echo "fuzz: $(printf '%s\n' $targets | wc -l) targets, ${seconds}s each, $jobs at a time: $(( $(date +%s) - started ))s in all"
exit $status
