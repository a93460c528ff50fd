#!/usr/bin/env bash
# Runs the tests that write cache files under valgrind's memcheck. Bytes that
# were never written and still reach a file are invisible to AddressSanitizer;
# memcheck reports them ("write(buf) points to uninitialised byte(s)"), and any
# report fails the run. Each test program is split into shards that run side
# by side (gtest sharding), so the step stays short.
#
# Usage: scripts/valgrind-tests.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
shards=${VALGRIND_SHARDS:-$(nproc)}

# Test program, then the suites that write page, list or trend cache files.
suites=(
  "tests_charts:DayData.*:KChartMinCache.*:KChartMinData.*:MinCache.*:KTradingPage.*:QuoteTableTest.*:StockMsgTest.*:TickChartTest.*:WeightTest.*:CacheFigures.*:FarPrices.*:PageCacheFullDisk.*"
  "tests_store:CacheStoreTest.*:CacheWriteTest.*"
  "tests_link:ListLoadersTest.*"
)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
names=()
start=$(date +%s)
for entry in "${suites[@]}"; do
  program=${entry%%:*}
  filter=${entry#*:}
  for ((i = 0; i < shards; ++i)); do
    log="$logs/$program.$i.log"
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      valgrind --tool=memcheck --error-exitcode=99 --leak-check=no --track-origins=yes -q \
      "$build/$program" --gtest_filter="$filter" >"$log" 2>&1 &
    pids+=($!)
    names+=("$log")
  done
done

failed=0
for k in "${!pids[@]}"; do
  if ! wait "${pids[$k]}"; then
    failed=1
    echo "== memcheck failed: ${names[$k]##*/}"
    cat "${names[$k]}"
  fi
done
echo "memcheck over the cache-writing tests: $(( $(date +%s) - start )) s, $shards shards a program"
exit $failed
