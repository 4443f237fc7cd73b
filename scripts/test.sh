#!/usr/bin/env bash
# Runs every test: host unit tests against the simulated Windows, the Windows test program
# under Wine, the end-to-end runs of real packages under Wine and Xvfb, and a short run of each
# fuzzing harness.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh
ctest --test-dir build/host --output-on-failure --timeout 900 "$@"
# Every fuzzing harness for a short while (scripts/fuzz.sh runs one for longer).
FUZZ_SEED=1 bash scripts/fuzz.sh --all "${FUZZ_SECONDS:-10}"
