#!/usr/bin/env bash
# Fuzzing: `scripts/fuzz.sh NAME SECONDS` runs one harness of tests/fuzz for that long with its
# seed corpus (tests/fuzz/corpus/NAME) and a working corpus under build/fuzz/corpus/NAME;
# `scripts/fuzz.sh --all SECONDS` runs each in turn. A finding stops the run with the input in
# build/fuzz/findings/NAME; make it a regression test. FUZZ_SEED fixes libFuzzer's seed (the
# test run uses one, so that its short runs repeat).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ $# -eq 2 ] || { echo "usage: scripts/fuzz.sh NAME|--all SECONDS" >&2; exit 2; }

build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
mkdir -p "$build"
cmake --build "$build" >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log"; exit 1; }

run() {  # name seconds
  local name=$1 seconds=$2
  local corpus=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  local seeds=tests/fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=""
  echo "fuzz: $name for $seconds s"
  local log=$build/$name.log
  local seed=()
  [ -z "${FUZZ_SEED:-}" ] || seed=(-seed="$FUZZ_SEED")
  if ! "$build/fuzz_$name" "${seed[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" $seeds >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "fuzz: $name found a failure; the input is in $findings" >&2
    return 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /"
}

if [ "$1" = --all ]; then
  status=0
  for harness in tests/fuzz/*.cpp; do
    run "$(basename "$harness" .cpp)" "$2" || status=1
  done
  exit $status
fi
run "$1" "$2"
