#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plain, the
# cache-writing tests under valgrind's memcheck, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a short bounded time
# (clang, libFuzzer). Tests run in random
# order with twice as many jobs as cores, so that a test depending on the
# order or on an idle machine fails here and not on a user's machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
# Includes that cross the layers fail the run before anything is built; the
# build holds the same layers through each library's include folders.
bash scripts/check-layers.sh
jobs=$(nproc)
test_jobs=$((2 * jobs))

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --schedule-random -j "$test_jobs" --output-on-failure --timeout 120

# Bytes never written that reach a cache file: memcheck over the tests that write them.
bash scripts/valgrind-tests.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOST_SANITIZE=ON -DOST_BUILD_APP=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --schedule-random -j "$test_jobs" --output-on-failure --timeout 300

# A bounded run of every fuzz target, a minute each; longer runs that grow the
# committed corpora: FUZZ_SECONDS=600 FUZZ_MERGE=1 bash scripts/fuzz.sh
FUZZ_SECONDS=${FUZZ_SECONDS:-60} bash scripts/fuzz.sh
