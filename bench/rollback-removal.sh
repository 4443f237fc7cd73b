#!/bin/bash
# Benchmark, not a test: undoing an installation of many small files against the uninstaller's
# removal of the same installation, under Wine. Two packages of the same files (50 folders of
# 100 by default) made by the builder with its uninstaller: one with Rollback=1 whose last entry
# fails (its folder is a file the run installed), so that the run ends with exit code 4 and is
# undone; the other without that entry, installed and then removed with "Uninstall.exe /s".
# Every run is checked (the folder gone after the rollback and after the removal, every file
# there after the installation), so that a broken run is never timed as fast.
#
# Prints, as medians: the rollback's time in the setup's own log (from "Rolling back" to its exit
# line) and the removal's in the uninstaller's log (from its first line to its exit line), and
# their ratio; then each program's whole run as the shell sees it, with Wine's start. The
# uninstaller logs a line for every file it removes; the rollback only what it leaves.
#
# The i686 stub (build/win) wherever Wine runs 32-bit programs, else the x86_64 twin
# (build/win64); the report names it.
#
# usage: bench/rollback-removal.sh [--runs N] [--folders N] [--files N] [--work DIR] [--build DIR]
#   --folders, --files: the folders and the files in each (default 50 and 100); ZX_WINE_DIR: the
#   Wine state (default BUILD/wine-bench); --work: where the packages are made (default a
#   temporary folder, removed at the end).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=3
folders=50
per_folder=100
work=""
build=""
usage="usage: $0 [--runs N] [--folders N] [--files N] [--work DIR] [--build DIR]"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --folders) folders=$2; shift 2 ;;
    --files) per_folder=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

for tool in python3 "$root/build/host/mkpackage"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh, scripts/build.sh)" >&2; exit 1; }
done
mkpackage=$root/build/host/mkpackage
bench_name=rollback-removal
source "$root/bench/wine-bench.sh"
uninstaller=$build/Uninstall.exe
[ -f "$uninstaller" ] || { echo "no Uninstall.exe in $build (build it)" >&2; exit 1; }
# Wine's menu integration is not the setup's doing.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

app="Rollback Bench"
folder=$WINEPREFIX/drive_c/$app
count=$((folders * per_folder))

echo "preparing $count files ..." >&2
project=$work/project
rm -rf "$project"
for d in $(seq -w 0 $((folders - 1))); do
  mkdir -p "$project/data/d$d"
  for f in $(seq -w 0 $((per_folder - 1))); do printf '%s\r\n' "$d$f" >"$project/data/d$d/f$f.txt"; done
done
printf 'x\r\n' >"$project/x.txt"
first=$(cd "$project/data" && ls | head -1)
blocker=$(cd "$project/data/$first" && ls | head -1)
# make_package OUT ROLLBACK [ENTRY]: the files, with ENTRY after them.
make_package() {
  printf '%s\r\n' "[Setup]" "AppName=$app" "AppVersion=1.0" "InstallationPath=C:\\$app" "Uninstall=1" \
    "ShowAddRemove=1" "Rollback=$2" "[Files]" "0=<InstallDir>\\data?data\\**?Overwrite?Yes" ${3:+"1=$3"} \
    >"$project/setup.ini"
  "$mkpackage" "$project" -o "$1" --stub "$stub" --uninstaller "$uninstaller" >"$work/mkpackage.log" 2>&1 ||
    { cat "$work/mkpackage.log" >&2; exit 1; }
}
make_package "$work/failing.exe" 1 "<InstallDir>\\data\\$first\\$blocker\\x.txt?x.txt?Overwrite?Yes"
make_package "$work/whole.exe" 1

# timed RESULT COMMAND...: runs the command under Wine; "seconds exit-code" into RESULT.
timed() {
  local result=$1 t0 t1 status=0
  shift
  rm -rf "$WINEPREFIX"/drive_c/users/*/Temp/ZXTMP*
  t0=$(date +%s.%N)
  timeout -k 5 600 "$ZX_WINE" "$@" </dev/null >"$work/run.out" 2>&1 || status=$?
  t1=$(date +%s.%N)
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }') $status" >"$result"
}
# span LOG FROM: the milliseconds in LOG from the first line that contains FROM (the first line
# when FROM is empty) to the exit line.
span() {
  tr -d '\r' <"$1" | awk -v from="$2" '
    start == "" && (from == "" || index($0, from)) { start = $1 }
    /^ *[0-9]+ ms  Exit code / { end = $1 }
    END { if (start == "" || end == "") exit 1; print end - start }'
}
logs=$WINEPREFIX/drive_c/bench-logs
win_logs='C:\bench-logs'
times=$work/times
: >"$times"
"$ZX_WINESERVER" -p 2>/dev/null || echo "a wineserver already runs for $WINEPREFIX: used as it is" >&2
for run in $(seq 0 "$runs"); do
  [ "$run" = 0 ] && echo "warming up ..." >&2 || echo "run $run of $runs" >&2
  rm -rf "$folder" "$logs"
  timed "$work/rollback.time" "$work/failing.exe" /s /SUPPRESSMSGBOXES "/LOG=$win_logs\\rollback.log"
  read -r rollback_s status <"$work/rollback.time"
  [ "$status" = 4 ] || { echo "the failing setup ended with $status, not 4" >&2; exit 1; }
  [ ! -e "$folder" ] || { echo "the rollback left $(find "$folder" | wc -l) paths" >&2; exit 1; }
  rollback_ms=$(span "$logs/rollback.log" "Rolling back") || { echo "no rollback in the setup's log" >&2; exit 1; }

  timed "$work/install.time" "$work/whole.exe" /s
  read -r install_s status <"$work/install.time"
  installed=$(find "$folder/data" -type f 2>/dev/null | wc -l)
  [ "$status" = 0 ] && [ "$installed" = "$count" ] ||
    { echo "the installation ended with $status and $installed files" >&2; exit 1; }
  timed "$work/removal.time" "$folder/Uninstall.exe" /s "/LOG=$win_logs\\removal.log"
  read -r removal_s status <"$work/removal.time"
  [ "$status" = 0 ] && [ ! -e "$folder" ] || { echo "the uninstaller ended with $status" >&2; exit 1; }
  removal_ms=$(span "$logs/removal.log" "") || { echo "no exit line in the uninstaller's log" >&2; exit 1; }
  [ "$run" = 0 ] || echo "$rollback_ms $removal_ms $rollback_s $removal_s $install_s" >>"$times"
done
rm -rf "$logs"
"$ZX_WINESERVER" -k 2>/dev/null || true

python3 - "$times" "$count" "$stub" "$stub_kind" "$ZX_ARCH" "$runs" <<'PY'
import statistics, sys
times, count, stub, kind, arch, runs = sys.argv[1:7]
rows = [list(map(float, line.split())) for line in open(times)]
rollback, removal, rollback_s, removal_s, install_s = (statistics.median(column) for column in zip(*rows))
print('measured: %s %s under %s Wine; %s files, medians of %s runs' %
      (kind, stub, '32-bit' if arch == 'win32' else '64-bit', count, runs))
print('  rollback (setup log, "Rolling back" to exit):   %7.0f ms' % rollback)
print('  removal (uninstaller log, first line to exit):  %7.0f ms' % removal)
print('  rollback / removal:                             %7.2f' % (rollback / removal))
print('  whole runs with Wine\'s start: failing setup %.2f s (installs, then rolls back), '
      'installation %.2f s, Uninstall.exe /s %.2f s' % (rollback_s, install_s, removal_s))
PY
