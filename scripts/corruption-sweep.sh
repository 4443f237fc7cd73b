#!/usr/bin/env bash
# The corruption sweep of tests/e2e/corruption_sweep.sh with N variants (the test run takes
# 40): `bash scripts/corruption-sweep.sh 400`. Builds first; Wine runs in a prefix of its own
# under build/sweep.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ $# -eq 1 ] || { echo "usage: scripts/corruption-sweep.sh N" >&2; exit 2; }
bash scripts/build.sh >/dev/null
if bash tests/wine/can-run-32bit.sh; then windows=build/win; else windows=build/win64; fi
export ZX_WINE_DIR=$root/build/sweep/wine ZX_WINDOWS_BUILD_DIR=$root/$windows ZX_OUT_DIR=$root/build/sweep/out
export ZX_SWEEP_VARIANTS=$1
bash tests/wine/start.sh >/dev/null
trap 'bash tests/wine/stop.sh >/dev/null 2>&1 || true' EXIT
bash tests/e2e/corruption_sweep.sh >build/sweep/sweep.log 2>&1 && status=0 || status=$?
grep -E '^(FAIL|sweep of)' build/sweep/sweep.log || true
exit $status
