#!/usr/bin/env bash
# A corruption sweep under Wine: a real package, damaged in ZX_SWEEP_VARIANTS ways (default 40;
# scripts/corruption-sweep.sh N runs more) spread over the whole package, truncated or with a
# byte flipped. Each variant runs silently and must end installed intact (exit 0, or 6 after
# the failed-file box went on), with the corrupted message (exit 1) or with a fatal message
# (exit 4): never a hang, a crash, a work folder left, or a damaged file installed without a
# word.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_require_setup
cd "$ZX_OUT_DIR" || exit 1
variants=${ZX_SWEEP_VARIANTS:-40}

folder="$WINEPREFIX/drive_c/Sweep"
mkdir -p payload/a payload/b payload/c config
head -c 120000 /dev/urandom >payload/a/a.bin
printf 'b file\r\n' >payload/b/b.txt
seq 1 3000 >payload/c/c.txt
for name in a b c; do zx_cab "$name.cab" "payload/$name"; done
{
  printf '[Setup]\r\nAppName=Sweep\r\nAppVersion=1.0\r\nSilentInstall=1\r\nUninstall=1\r\nShowAddRemove=1\r\n'
  printf 'InstallationPath=C:\\Sweep\r\nFilesCount=3\r\n[Files]\r\n'
  printf '0=<InstallDir>\\a.bin?%s?Overwrite?Yes\r\n' "$(zx_size a.cab)"
  printf '1=<InstallDir>\\sub\\b.txt?%s?Overwrite?Yes\r\n' "$(zx_size b.cab)"
  printf '2=<InstallDir>\\c.txt?%s?Overwrite?Yes\r\n' "$(zx_size c.cab)"
} >config/setup.ini
cp "$ZX_LIB_DIR/../../tools/resources/languages/English.lng" config/
zx_bmp config/zxwizard.bmp 500 314
zx_bmp config/zxheader.bmp 498 55
zx_cab config.cab config
cat a.cab b.cab c.cab >files.bin
zx_package good.exe --layout fixed --cab config.cab --files files.bin
start=$ZX_FIXED_OFFSET
length=$(($(zx_size good.exe) - start))

# The installed copy of a payload file, when there is one, is the packaged file.
check_installed() {  # exit code
  local name target
  for name in a/a.bin b/b.txt c/c.txt; do
    case $name in
      a/a.bin) target=$folder/a.bin ;;
      b/b.txt) target=$folder/sub/b.txt ;;
      c/c.txt) target=$folder/c.txt ;;
    esac
    if [ -e "$target" ]; then
      cmp -s "payload/$name" "$target" || zx_fail "$target installed damaged"
    elif [ "$1" = 0 ]; then
      zx_fail "$target missing after a clean end"
    fi
  done
}

declare -A seen
for ((i = 0; i < variants; i++)); do
  # Positions spread evenly over the package, each variant a little off the grid.
  position=$((start + (i * (length - 1)) / (variants > 1 ? variants - 1 : 1)))
  position=$((position - (i * 37) % 23))
  [ "$position" -ge "$start" ] || position=$start
  cp good.exe bad.exe
  if ((i % 4 == 3)); then
    kind="cut at $position"
    truncate -s "$position" bad.exe
  else
    kind="byte $position flipped"
    byte=$(od -An -tu1 -j "$position" -N1 bad.exe | tr -d ' ')
    printf "\\x$(printf %02x $((byte ^ 0x5A)))" | dd of=bad.exe bs=1 seek="$position" conv=notrunc status=none
  fi
  zx_case "variant $i: $kind"
  zx_clear_temp
  rm -rf "$folder"
  # Every other variant declines to go on after a damaged file: that run must end failed.
  answers=()
  ((i % 2)) && answers=(--answer No)
  zx_run run.log --timeout 30 "${answers[@]}" -- bad.exe
  code=$(zx_exit run.log)
  boxes=$(zx_boxes run.log)
  seen[$code]=$((${seen[$code]:-0} + 1))
  case $code in
    0) [ -z "$boxes" ] || zx_fail "a clean end showed a box: $boxes" ;;
    1) zx_expect_eq "box" "$ZX_CORRUPTED_BOX" "$boxes" ;;
    4) [ -n "$boxes" ] || zx_fail "a failed installation showed no message" ;;
    6) grep -q 'Error creating file' <<<"$boxes" || zx_fail "installed with errors without the file's box: $boxes" ;;
    *) zx_fail "exit code '$code' (a hang or a crash)" ;;
  esac
  zx_expect_no_workdir
  check_installed "$code"
done
summary=""
for code in "${!seen[@]}"; do summary+=" exit $code: ${seen[$code]};"; done
echo "sweep of $variants variants:$summary"
"$ZX_WINE" reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Sweep' /f >/dev/null 2>&1
zx_finish
