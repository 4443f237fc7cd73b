# Sourced by the benchmarks that run the Windows build under Wine, with `root` (the checkout),
# `build` (the Windows build; "" for build/win wherever Wine runs 32-bit programs, else
# build/win64) and `work` ("" for a temporary folder) set, and `bench_name` naming it.
#
# Sets `build`, `stub` (its setup.exe), `stub_kind` (for the report) and `work`; exports
# ZX_WINE_ARCH (from the stub's machine type), ZX_WINE_DIR (default BUILD/wine-bench) and what
# tests/wine/env.sh sets. A running Wine fixture (Xvfb and the prefix) of this Wine state is
# used as it is (its stop.sh ends a wineserver the benchmark keeps alive); one started here is
# ended at the exit, and a temporary work folder removed. `bench_on_exit`, when the benchmark
# defines it, runs first at the exit.

if [ -z "$build" ]; then
  if bash "$root/tests/wine/can-run-32bit.sh"; then build=$root/build/win; else build=$root/build/win64; fi
fi
build=$(cd "$build" && pwd)
stub=$build/setup.exe
[ -f "$stub" ] || { echo "no setup.exe in $build (build it, or give --build)" >&2; exit 1; }
# The Wine that runs the stub: from the machine type in its PE header.
machine=$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(4096)
print(hex(struct.unpack_from("<H", data, struct.unpack_from("<I", data, 0x3c)[0] + 4)[0]))' "$stub")
case $machine in
  0x14c) stub_kind="the i686 stub"; export ZX_WINE_ARCH=win32
         bash "$root/tests/wine/can-run-32bit.sh" || { echo "$stub is 32-bit: this machine cannot run it (--build build/win64)" >&2; exit 1; } ;;
  0x8664) stub_kind="the x86_64 twin"; export ZX_WINE_ARCH=win64 ;;
  *) echo "$stub: unknown machine type $machine" >&2; exit 1 ;;
esac
export ZX_WINE_DIR=${ZX_WINE_DIR:-$build/wine-bench}
source "$root/tests/wine/env.sh"

if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/$bench_name.XXXXXX")
  remove_work=1
else
  remove_work=0
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)

own_fixture=0
bench_cleanup() {
  ! declare -F bench_on_exit >/dev/null || bench_on_exit
  [ "$own_fixture" = 0 ] || bash "$root/tests/wine/stop.sh" >/dev/null
  [ "$remove_work" = 0 ] || rm -rf "$work"
}
trap bench_cleanup EXIT
if ! { [ -s "$ZX_WINE_DIR/display" ] && DISPLAY=$(cat "$ZX_WINE_DIR/display") xdpyinfo >/dev/null 2>&1; }; then
  bash "$root/tests/wine/start.sh" >/dev/null
  own_fixture=1
fi
source "$root/tests/wine/env.sh"
