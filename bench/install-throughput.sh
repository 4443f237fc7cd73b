#!/bin/bash
# Benchmark, not a test: how fast the setup installs, and how much memory it takes, against
# (b) the least a program can do with the same cabinets (bench/fdi_baseline.c: FDI of Wine's
# cabinet.dll, each .cab read in place) and (c) an NSIS installer (zlib) of the same payload.
# All three run silently under the same Wine, with one wineserver kept warm for the whole run,
# alternating a, b, c, a, b, c, ... Each run installs into an emptied folder and is checked
# (every file there, with its size and content) so that a broken run is never timed as fast.
#
# Two payloads of the same shape (seeded: many small files, some large; text-like, binary-like
# and random content; a few folders): the full one and a small one, to see whether the
# setup's peak memory depends on the package size.
#
# Prints per payload the median time of each, the ratios a/b and a/c and the peak resident
# memory of the installing Wine process. Goals: a/b <= 1.3, a/c <= 0.8, the setup's peak
# memory no higher than NSIS's and the same for both payloads.
#
# Then the time from starting a setup to its first wizard page being shown (bench/first_page.c
# watches for the window), for the sample package (examples/sample) and for the full payload
# behind the sample's configuration, each against an NSIS installer of the same files to its
# first page; in rounds that start each setup once, medians. Goals: ours no longer than NSIS's,
# and within 10% between the sample and the full payload (the stub's start-up does not grow
# with the package). The
# sample's NSIS installer is measured twice: as its script leaves it (the classic controls)
# and with "XPStyle on", the visual styles (common controls 6) that our setup's manifest asks
# for. A stub that shows no wizard window is reported as such.
#
# The stub measured is the i686 one (build/win) wherever Wine runs 32-bit programs, else the
# x86_64 twin (build/win64) under 64-bit Wine; --build build/win64 measures the twin under
# 64-bit Wine on a machine that runs both. The report names the build it measured.
#
# usage: bench/install-throughput.sh [--runs N] [--rounds N] [--files N] [--mb MB] [--small-mb MB]
#                                    [--seed S] [--tools abc] [--work DIR] [--build DIR]
#   --runs: installations of each payload by each tool; --rounds: first-page rounds (default
#            15: a single start varies by tens of milliseconds under Wine, more than the gaps
#            the goals are about);
#   --build: the Windows build whose setup.exe is measured (default build/win, or build/win64
#            where Wine cannot run 32-bit programs); ZX_WINE_DIR: the Wine state (default
#            BUILD/wine-bench); --work: where payloads and packages are kept (reused when the
#            parameters match; default a temporary folder); --tools: which of a, b, c to run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
rounds=15
files=300
mb=100
small_mb=10
seed=1
tools=abc
work=""
build=""
usage="usage: $0 [--runs N] [--rounds N] [--files N] [--mb MB] [--small-mb MB] [--seed S] [--tools abc] [--work DIR] [--build DIR]"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --mb) mb=$2; shift 2 ;;
    --small-mb) small_mb=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --tools) tools=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
started=$SECONDS

for tool in gcab makensis /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
bench_name=install-throughput
source "$root/bench/wine-bench.sh"
holder=""
bench_on_exit() { [ -z "$holder" ] || kill "$holder" 2>/dev/null || true; }
command -v "$ZX_MINGW-gcc" >/dev/null || { echo "$ZX_MINGW-gcc is missing (scripts/install-deps.sh)" >&2; exit 1; }
case $ZX_ARCH in
  win64) nsis_target=amd64-unicode ;;
  *) nsis_target=x86-unicode ;;
esac
drive_c=$WINEPREFIX/drive_c
# The Windows path of a host path, through Wine's Z: drive.
winpath() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }

baseline=$work/fdi_baseline.exe
"$ZX_MINGW-gcc" -O2 -static -Wall -Wextra -o "$baseline" "$root/bench/fdi_baseline.c" -lcabinet
first_page=$work/first_page.exe
"$ZX_MINGW-gcc" -O2 -static -Wall -Wextra -o "$first_page" "$root/bench/first_page.c"

# make_payload DIR MB: the payload (DIR/payload), its list (DIR/manifest: folder, name, size),
# the per-file cabinets (DIR/cabs, in the payload's folders), the setup package
# (DIR/package.exe) and the NSIS installer (DIR/nsis.exe). Kept while the parameters match.
language=$root/tools/resources/languages/English.lng
make_payload() {
  local dir=$1 size_mb=$2
  local stamp
  stamp="files=$files mb=$size_mb seed=$seed target=$nsis_target $(cat "$root/bench/install-throughput.sh" "$root/bench/payload_content.py" "$language" | sha1sum)"
  if [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ]; then return; fi
  rm -rf "$dir"
  mkdir -p "$dir/payload" "$dir/cabs" "$dir/config"
  ZX_BENCH_DIR="$root/bench" python3 - "$dir" "$files" "$size_mb" "$seed" <<'PY'
import os, random, sys
sys.path.insert(0, os.environ['ZX_BENCH_DIR'])
import payload_content
dir, count, mb, seed = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
rng = random.Random(seed)
# The shape is drawn first, so that every size of the payload has the same files.
# Log-normal sizes: many files of a few kilobytes, a few of several megabytes.
weights = [rng.lognormvariate(0, 1.8) for _ in range(count)]
folders = ['bin', 'lib', 'data', 'docs', 'docs\\help']
shape = [(rng.choice(folders), i % 3) for i in range(count)]
total = mb * 1024 * 1024
sizes = [max(200, int(total * w / sum(weights))) for w in weights]
words = payload_content.make_words(rng)

with open(os.path.join(dir, 'manifest'), 'w') as manifest:
    for i, ((folder, kind), n) in enumerate(zip(shape, sizes)):
        data = payload_content.content(rng, words, kind, n)
        name = 'f%03d.%s' % (i, ('txt', 'dll', 'dat')[kind])
        host_folder = os.path.join(dir, 'payload', *folder.split('\\'))
        os.makedirs(host_folder, exist_ok=True)
        with open(os.path.join(host_folder, name), 'wb') as f:
            f.write(data)
        manifest.write('%s\t%s\t%d\n' % (folder, name, n))
PY

  # One MSZIP cabinet per file, holding it under its bare name.
  local folder name size host
  while IFS=$'\t' read -r folder name size; do
    host=${folder//\\//}
    mkdir -p "$dir/cabs/$host"
    (cd "$dir/payload/$host" && gcab -c -z "$dir/cabs/$host/$name.cab" "$name")
  done <"$dir/manifest"

  # The package's body, all that follows the stub but the trailer: the configuration cabinet's
  # length and the cabinet, then the file cabinets in [Files] order.
  python3 - "$dir" <<'PY'
import os, struct, subprocess, sys
dir = sys.argv[1]
entries = [line.rstrip('\n').split('\t') for line in open(os.path.join(dir, 'manifest'))]
cabs = [os.path.join(dir, 'cabs', *folder.split('\\'), name + '.cab') for folder, name, _ in entries]
config = os.path.join(dir, 'config')
lines = ['[Setup]', 'AppName=Install benchmark', 'AppVersion=1.0', 'InstallationPath=C:\\bench\\ours',
         'FilesCount=%d' % len(entries), 'FilesSize=%d' % sum(int(n) for _, _, n in entries), 'Uninstall=1',
         # the wizard's pages, for a start without /s
         'DialogWelcome=1', 'DialogDestinationFolder=1', 'DialogReady=1', 'DialogFinish=1',
         '', '[Files]']
for i, ((folder, name, _), cab) in enumerate(zip(entries, cabs)):
    lines.append('%d=<InstallDir>\\%s\\%s?%d?Overwrite?Yes' % (i, folder, name, os.path.getsize(cab)))
with open(os.path.join(config, 'setup.ini'), 'wb') as f:
    f.write(('\r\n'.join(lines) + '\r\n').encode())
with open(os.path.join(config, 'English.lng'), 'wb') as f:  # the texts a wizard shows
    f.write(open(os.environ['LANGUAGE_FILE'], 'rb').read())
for name, width, height in (('zxwizard.bmp', 500, 314), ('zxheader.bmp', 498, 55)):
    row = (width * 3 + 3) // 4 * 4
    with open(os.path.join(config, name), 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 54 + row * height, 0, 0, 54))
        f.write(struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, row * height, 2835, 2835, 0, 0))
        f.write(b'\x80' * (row * height))
config_cab = os.path.join(dir, 'config.cab')
subprocess.run(['gcab', '-c', '-z', config_cab] + sorted(os.listdir(config)), cwd=config, check=True)
with open(os.path.join(dir, 'package.body'), 'wb') as out:
    data = open(config_cab, 'rb').read()
    out.write(b'%010d' % len(data) + data)
    for cab in cabs:
        out.write(open(cab, 'rb').read())

# The same files for NSIS, and the list of cabinets for the baseline.
nsi = ['Unicode true', 'Target %s' % os.environ['NSIS_TARGET'], 'SetCompressor zlib',
       'Name "Install benchmark"', 'OutFile "%s"' % os.path.join(dir, 'nsis.exe'),
       'InstallDir "C:\\bench\\nsis"', 'RequestExecutionLevel user', 'Section']
current = None
for folder, name, _ in entries:
    if folder != current:
        nsi.append('  SetOutPath "$INSTDIR\\%s"' % folder)
        current = folder
    nsi.append('  File "%s"' % os.path.join(dir, 'payload', *folder.split('\\'), name))
nsi.append('SectionEnd')
with open(os.path.join(dir, 'nsis.nsi'), 'w') as f:
    f.write('\n'.join(nsi) + '\n')
with open(os.path.join(dir, 'cabinets.lst'), 'wb') as f:
    f.write(b''.join(('%s\\%s.cab\r\n' % (folder, name)).encode() for folder, name, _ in entries))
PY
  makensis -V1 "$dir/nsis.nsi" >"$dir/makensis.log" || { cat "$dir/makensis.log" >&2; return 1; }
  echo "$stamp" >"$dir/stamp"
}

# make_package DIR: DIR/package.exe, the stub as the builder lays it out: padded with zeros to
# the fixed offset when it is shorter, the body, and the trailer with the package's offset.
make_package() {
  local dir=$1 offset
  cp "$stub" "$dir/package.exe"
  offset=$(stat -c %s "$stub")
  if [ "$offset" -lt 250368 ]; then
    offset=250368
    truncate -s "$offset" "$dir/package.exe"
  fi
  cat "$dir/package.body" >>"$dir/package.exe"
  printf '%010d' "$offset" >>"$dir/package.exe"
}

# check_install FOLDER PAYLOAD_DIR: every file of the payload is in FOLDER, with its size and
# content; prints what is wrong, nothing when all is there.
check_install() {
  python3 - "$1" "$2" <<'PY'
import os, sys
target, dir = sys.argv[1], sys.argv[2]
bad = []
for line in open(os.path.join(dir, 'manifest')):
    folder, name, size = line.rstrip('\n').split('\t')
    rel = os.path.join(*folder.split('\\'), name)
    path = os.path.join(target, rel)
    if not os.path.isfile(path):
        bad.append('%s missing' % rel)
    elif os.path.getsize(path) != int(size):
        bad.append('%s has %d bytes, not %s' % (rel, os.path.getsize(path), size))
    elif open(path, 'rb').read() != open(os.path.join(dir, 'payload', rel), 'rb').read():
        bad.append('%s differs' % rel)
if bad:
    print('%d of the files wrong (%s%s)' % (len(bad), ', '.join(bad[:3]), ', ...' if len(bad) > 3 else ''))
PY
}

# run_one TOOL DIR LOG: one timed installation by TOOL (a, b or c) of DIR's payload into its
# emptied folder; appends "TOOL seconds peak_kb" to LOG when the result checks out, else
# prints why not and returns 1.
run_one() {
  local tool=$1 dir=$2 log=$3
  local folder command=()
  case $tool in
    a) folder=$drive_c/bench/ours; command=("$dir/package.exe" /s) ;;
    b) folder=$drive_c/bench/fdi; command=("$baseline" "$(winpath "$dir/cabs")" 'C:\bench\fdi' "$(winpath "$dir/cabinets.lst")") ;;
    c) folder=$drive_c/bench/nsis; command=("$dir/nsis.exe" /S) ;;
  esac
  rm -rf "$folder"
  rm -rf "$drive_c"/users/*/Temp/ZXTMP*
  sync
  local t0 t1 status=0
  t0=$(date +%s.%N)
  # Output into a file: Wine's service processes inherit the handles and outlive the run. A
  # message box nobody answers would stop the run: it ends after ten minutes.
  timeout -k 5 600 /usr/bin/time -f '%M' -o "$work/time.out" "$ZX_WINE" "${command[@]}" \
    </dev/null >"$work/run.out" 2>&1 || status=$?
  t1=$(date +%s.%N)
  local wrong=""
  [ "$status" = 0 ] || wrong="exit code $status"
  [ -n "$wrong" ] || wrong=$(check_install "$folder" "$dir")
  if [ -n "$wrong" ]; then
    echo "  ($tool) run failed: $wrong" >&2
    return 1
  fi
  echo "$tool $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }') $(tail -n 1 "$work/time.out")" >>"$log"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
# A wineserver that already runs for this prefix refuses a second one; it is used as it is.
"$ZX_WINESERVER" -p 2>/dev/null || echo "a wineserver already runs for $WINEPREFIX: used as it is" >&2
sizes=("$small_mb" "$mb")
for size_mb in "${sizes[@]}"; do
  dir=$work/payload-${size_mb}mb
  echo "preparing the $size_mb MB payload ..." >&2
  NSIS_TARGET=$nsis_target LANGUAGE_FILE=$language make_payload "$dir" "$size_mb"
  make_package "$dir"
  log=$dir/times
  : >"$log"
  # One untimed round first: Wine's services, the page cache, and a check that each works.
  active=""
  for tool in $(echo "$tools" | grep -o .); do
    if run_one "$tool" "$dir" "$dir/warmup"; then active+=$tool; else echo "  ($tool) left out" >&2; fi
  done
  for run in $(seq "$runs"); do
    echo "  run $run of $runs" >&2
    for tool in $(echo "$active" | grep -o .); do run_one "$tool" "$dir" "$log" || true; done
  done
done

# The time to the first wizard page: the sample's package and the full payload's, each against
# an NSIS installer of the same files. Each run starts the setup without /s; first_page.exe
# reports when the page shows and ends the setup.
pages=$work/first-page
mkdir -p "$pages"
: >"$pages/times"
sample_project=$build/examples/sample/project
if [ -d "$sample_project" ] && [ -x "$root/build/host/mkpackage" ]; then
  echo "preparing the sample's packages ..." >&2
  "$root/build/host/mkpackage" "$sample_project" -o "$pages/sample.exe" --stub "$stub" >"$pages/mkpackage.log" 2>&1 ||
    { cat "$pages/mkpackage.log" >&2; exit 1; }
  # NSIS with the sample's [Files]: each source file into the folder below <InstallDir> that
  # its target names (other targets into "other").
  python3 - "$sample_project" "$pages" "$nsis_target" <<'PY'
import os, sys
project, out, target = sys.argv[1:4]
nsi = ['Unicode true', 'Target %s' % target, 'SetCompressor zlib', 'Name "Wren Notes"',
       'OutFile "%s"' % os.path.join(out, 'sample-nsis.exe'), 'InstallDir "C:\\bench\\nsis-sample"',
       'RequestExecutionLevel user', 'Section']
section = None
for line in open(os.path.join(project, 'setup.ini'), encoding='latin-1'):
    line = line.strip()
    if line.startswith('['):
        section = line
    elif section == '[Files]' and '=' in line and not line.startswith(';'):
        fields = line.split('=', 1)[1].split('?')
        folder = fields[0].rsplit('\\', 1)[0]
        folder = folder[len('<InstallDir>'):] if folder.startswith('<InstallDir>') else '\\other'
        nsi += ['  SetOutPath "$INSTDIR%s"' % folder, '  File "%s"' % os.path.join(project, *fields[1].split('/'))]
nsi.append('SectionEnd')
open(os.path.join(out, 'sample.nsi'), 'w').write('\n'.join(nsi) + '\n')
# The same product as an NSIS author would ship it: the sample's languages and most of its
# pages (Modern UI 2), the language dialog first as the sample's language page is.
header, body = nsi[:7], nsi[7:]
header[4] = 'OutFile "%s"' % os.path.join(out, 'sample-nsis-wizard.exe')
pages = ['!include "MUI2.nsh"', 'Var StartMenuFolder', '!insertmacro MUI_PAGE_WELCOME',
         '!insertmacro MUI_PAGE_LICENSE "%s"' % os.path.join(project, 'L(Default).rtf'),
         '!insertmacro MUI_PAGE_LICENSE "%s"' % os.path.join(project, 'R(Default).rtf'),
         '!insertmacro MUI_PAGE_DIRECTORY', '!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder',
         '!insertmacro MUI_PAGE_INSTFILES', '!insertmacro MUI_PAGE_FINISH']
pages += ['!insertmacro MUI_LANGUAGE "%s"' % language for language in
          ('English', 'French', 'German', 'Italian', 'Polish', 'PortugueseBR', 'Russian', 'Spanish')]
pages += ['Function .onInit', '  !insertmacro MUI_LANGDLL_DISPLAY', 'FunctionEnd']
open(os.path.join(out, 'sample-wizard.nsi'), 'w').write('\n'.join(header + pages + body) + '\n')
PY
  makensis -V1 "$pages/sample.nsi" >"$pages/makensis.log" || { cat "$pages/makensis.log" >&2; exit 1; }
  sed -e 's/^Unicode true$/&\nXPStyle on/' -e 's/sample-nsis\.exe/sample-nsis-styled.exe/' "$pages/sample.nsi" \
    >"$pages/sample-styled.nsi"
  makensis -V1 "$pages/sample-styled.nsi" >>"$pages/makensis.log" || { cat "$pages/makensis.log" >&2; exit 1; }
  makensis -V1 "$pages/sample-wizard.nsi" >>"$pages/makensis.log" || { cat "$pages/makensis.log" >&2; exit 1; }
  page_packages=("sample:$pages/sample.exe:$pages/sample-nsis.exe:$pages/sample-nsis-styled.exe:$pages/sample-nsis-wizard.exe")
  # The full payload behind the sample's configuration (its languages, pages, pictures and
  # checks), so that its start differs from the sample's by the package's size alone.
  mkdir -p "$pages/full"
  python3 - "$pages/sample.exe" "$work/payload-${mb}mb" "$pages/full/package.body" <<'PY'
import os, re, subprocess, sys, tempfile
sample, payload, out = sys.argv[1:4]
data = open(sample, 'rb').read()
offset = int(data[-10:])
length = int(data[offset:offset + 10])
entries = [line.rstrip('\n').split('\t') for line in open(os.path.join(payload, 'manifest'))]
cabs = [os.path.join(payload, 'cabs', *folder.split('\\'), name + '.cab') for folder, name, _ in entries]
with tempfile.TemporaryDirectory() as tmp:
    config = os.path.join(tmp, 'config')
    os.mkdir(config)
    open(os.path.join(tmp, 'sample.cab'), 'wb').write(data[offset + 10:offset + 10 + length])
    subprocess.run(['gcab', '-x', '-C', config, os.path.join(tmp, 'sample.cab')], check=True)
    script, section = [], None
    for line in open(os.path.join(config, 'setup.ini'), encoding='latin-1').read().splitlines():
        text = line.strip().lower()
        if text.startswith('['):
            section = text
        elif section == '[files]' or (section == '[setup]' and re.match(r'files(count|size)\s*=', text)):
            continue
        script.append(line)
        if text == '[setup]':
            script += ['FilesCount=%d' % len(entries), 'FilesSize=%d' % sum(int(n) for _, _, n in entries)]
        if text == '[files]':
            script += ['%d=<InstallDir>\\%s\\%s?%d?Overwrite?Yes' % (i, folder, name, os.path.getsize(cab))
                       for i, ((folder, name, _), cab) in enumerate(zip(entries, cabs))]
    open(os.path.join(config, 'setup.ini'), 'wb').write(('\r\n'.join(script) + '\r\n').encode('latin-1'))
    subprocess.run(['gcab', '-c', '-z', os.path.join(tmp, 'full.cab')] + sorted(os.listdir(config)), cwd=config,
                   check=True)
    with open(out, 'wb') as body:
        cabinet = open(os.path.join(tmp, 'full.cab'), 'rb').read()
        body.write(b'%010d' % len(cabinet) + cabinet)
        for cab in cabs:
            body.write(open(cab, 'rb').read())
PY
  make_package "$pages/full"
  page_packages+=("full:$pages/full/package.exe:$work/payload-${mb}mb/nsis.exe")
else
  echo "no sample project in $build or no build/host/mkpackage: the first page is not measured" >&2
  page_packages=()
fi

# first_page_one NAME KIND FILE LOG: one start of FILE (KIND ours or one of the NSIS installers) to its
# first page; appends "NAME KIND milliseconds" (or "NAME KIND ended CODE") to LOG.
first_page_one() {
  local name=$1 kind=$2 file=$3 log=$4 class=TForm1 result
  [ "$kind" = ours ] || class='#32770'
  rm -rf "$drive_c"/users/*/Temp/ZXTMP* "$drive_c"/users/*/Temp/ns*.tmp
  result=$(timeout -k 5 120 "$ZX_WINE" "$first_page" "$class" "$(winpath "$file")" </dev/null 2>/dev/null | tr -d '\r')
  case $result in
    first-page\ *) echo "$name $kind ${result#first-page }" >>"$log" ;;
    ended\ *) echo "$name $kind $result" >>"$log" ;;
    *) echo "  ($name, $kind) no first page: ${result:-no answer}" >&2 ;;
  esac
}
# The desktop stays up meanwhile, as in a user's session (first_page.c says why).
"$ZX_WINE" "$first_page" --hold 3600 </dev/null >/dev/null 2>&1 &
holder=$!
sleep 1
# Each round starts every setup once, so that a slower spell of the machine falls on all alike.
: >"$pages/warmup"
# Each round begins one setup further on, so that no setup always follows the same one.
starts=()
for entry in "${page_packages[@]}"; do
  IFS=: read -r name ours nsis styled wizard <<<"$entry"
  starts+=("$name:ours:$ours" "$name:nsis:$nsis")
  [ -z "$styled" ] || starts+=("$name:nsis-styled:$styled")
  [ -z "$wizard" ] || starts+=("$name:nsis-wizard:$wizard")
done
for round in $(seq 0 "$rounds"); do
  [ "$round" = 0 ] && echo "first page: warming up ..." >&2 || echo "first page: round $round of $rounds" >&2
  log=$pages/times
  [ "$round" = 0 ] && log=$pages/warmup
  for i in "${!starts[@]}"; do
    IFS=: read -r name kind file <<<"${starts[$(((i + round) % ${#starts[@]}))]}"
    first_page_one "$name" "$kind" "$file" "$log"
  done
done
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
holder=""
rm -rf "$drive_c"/users/*/Temp/ZXTMP* "$drive_c"/users/*/Temp/ns*.tmp

python3 - "$work" "$small_mb" "$mb" "$files" "$runs" "$stub" "$ZX_ARCH" "$stub_kind" "$rounds" <<'PY'
import os, statistics, sys
work, small, large, files, runs, stub, arch, kind, rounds = sys.argv[1:10]
names = {'a': 'ours (setup.exe /s)', 'b': 'FDI baseline', 'c': 'NSIS zlib (/S)'}
peaks = {}
print('measured: %s %s (%d bytes) under %s Wine' %
      (kind, stub, os.path.getsize(stub), '32-bit' if arch == 'win32' else '64-bit'))
print('install throughput, %s runs each, alternating' % runs)
for size in (small, large):
    dir = os.path.join(work, 'payload-%smb' % size)
    sizes = sorted(int(l.split('\t')[2]) for l in open(os.path.join(dir, 'manifest')))
    payload = sum(sizes)
    cabs = os.path.getsize(os.path.join(dir, 'package.exe'))
    nsis = os.path.getsize(os.path.join(dir, 'nsis.exe'))
    print()
    print('payload %s MB: %s files, %.1f MB (sizes %d bytes to %.1f MB, median %.0f KB); '
          'package %.1f MB, NSIS installer %.1f MB' %
          (size, files, payload / 2**20, sizes[0], sizes[-1] / 2**20, statistics.median(sizes) / 1024,
           cabs / 2**20, nsis / 2**20))
    times, memory = {}, {}
    for line in open(os.path.join(dir, 'times')):
        tool, seconds, kb = line.split()
        times.setdefault(tool, []).append(float(seconds))
        memory.setdefault(tool, []).append(int(kb))
    median = {}
    for tool in 'abc':
        if tool not in times:
            print('  (%s) %-22s no valid run' % (tool, names[tool]))
            continue
        t = times[tool]
        median[tool] = statistics.median(t)
        peaks[(tool, size)] = max(memory[tool]) / 1024
        print('  (%s) %-22s median %6.2f s  (min %.2f, max %.2f, %d valid)  %6.1f MB/s  peak RSS %5.1f MB' %
              (tool, names[tool], median[tool], min(t), max(t), len(t), payload / 2**20 / median[tool],
               peaks[(tool, size)]))
    if 'a' in median and 'b' in median:
        print('  a/b = %.2f  (goal <= 1.3)' % (median['a'] / median['b']))
    if 'a' in median and 'c' in median:
        print('  a/c = %.2f  (goal <= 0.8)' % (median['a'] / median['c']))
print()
for size in (small, large):
    if ('a', size) in peaks and ('c', size) in peaks:
        print('peak memory, %s MB: ours %.1f MB, NSIS %.1f MB  (goal: ours <= NSIS)' %
              (size, peaks[('a', size)], peaks[('c', size)]))
if ('a', small) in peaks and ('a', large) in peaks:
    print('peak memory of ours, %s MB against %s MB payload: %+.1f MB  (goal: about 0, independent of the package size)' %
          (large, small, peaks[('a', large)] - peaks[('a', small)]))

print()
print('time to the first wizard page, %s rounds that start each setup once (median)' % rounds)
pages, ended = {}, {}
for line in open(os.path.join(work, 'first-page', 'times')):
    fields = line.split()
    if fields[2] == 'ended':
        ended[(fields[0], fields[1])] = fields[3]
    else:
        pages.setdefault((fields[0], fields[1]), []).append(float(fields[2]))
labels = {'sample': 'sample (examples/sample)', 'full': '%s MB payload (as sample)' % large}
for name in ('sample', 'full'):
    if not any(key[0] == name for key in list(pages) + list(ended)):
        continue
    shown = []
    for tool in ('ours', 'nsis', 'nsis-styled', 'nsis-wizard'):
        if (name, tool) in pages:
            shown.append('%s %.0f ms' % (tool, statistics.median(pages[(name, tool)])))
        elif (name, tool) in ended:
            shown.append('%s: no page shown, the setup ended with exit code %s' % (tool, ended[(name, tool)]))
    print('  %-26s %s' % (labels[name] + ':', ', '.join(shown)))
    for tool, look in (('nsis', 'classic controls'), ('nsis-styled', 'visual styles, as ours'),
                       ('nsis-wizard', "the sample's languages and pages")):
        if (name, 'ours') in pages and (name, tool) in pages:
            print('  %-26s ours/NSIS (%s) = %.2f (goal <= 1)' %
                  ('', look, statistics.median(pages[(name, 'ours')]) / statistics.median(pages[(name, tool)])))
if ('sample', 'ours') in pages and ('full', 'ours') in pages:
    print('  ours, %s MB payload against the sample: %.2f  (goal: within 10%%)' %
          (large, statistics.median(pages[('full', 'ours')]) / statistics.median(pages[('sample', 'ours')])))
if ('sample', 'ours') in ended or ('full', 'ours') in ended:
    print('  (this stub shows no wizard window yet: ours is measured once it does)')
PY
echo "load average before / after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs; other work skews the figures)"
echo "benchmark time: $((SECONDS - started)) s"
