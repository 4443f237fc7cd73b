#!/usr/bin/env bash
# A damaged setup is found out before anything is written: five files of noise (deflate keeps
# them in stored blocks, which the system's cabinet library passes on without a look at their
# checksums), sixteen bytes changed inside the third file's data. The silent installation ends
# with the corrupted message and exit code 1, leaving no installation folder and no entry; the
# undamaged setup installs every file and its entry.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin

folder="$WINEPREFIX/drive_c/Damaged Test"
entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Damaged Test'

mkdir -p payload
for n in 1 2 3 4 5; do head -c 300000 /dev/urandom >"payload/f$n.bin"; done
printf 'MZ uninstaller\r\n' >payload/Uninstall.exe
rm -rf config && mkdir config
{
  printf '[Setup]\r\nAppName=Damaged Test\r\nAppVersion=1.0\r\nSilentInstall=1\r\nUninstall=1\r\nShowAddRemove=1\r\n'
  printf 'InstallationPath=C:\\Damaged Test\r\nFilesCount=6\r\n[Files]\r\n'
} >config/setup.ini
index=0
: >files.bin
for name in Uninstall.exe f1.bin f2.bin f3.bin f4.bin f5.bin; do
  zx_file_cab "$name.cab" "payload/$name"
  printf '%d=<InstallDir>\\%s?%s?Overwrite?Yes\r\n' "$index" "$name" "$(zx_size "$name.cab")" >>config/setup.ini
  index=$((index + 1))
done
cat Uninstall.exe.cab f1.bin.cab f2.bin.cab f3.bin.cab f4.bin.cab f5.bin.cab >files.bin
zx_setup good.exe config files.bin

# Sixteen bytes in the middle of the third file's cabinet, well inside its stored data.
third=$(($(zx_size good.exe) - 10 - $(zx_size f5.bin.cab) - $(zx_size f4.bin.cab) - $(zx_size f3.bin.cab)))
cp good.exe bad.exe
head -c 16 /dev/urandom | dd of=bad.exe bs=1 seek=$((third + $(zx_size f3.bin.cab) / 2)) conv=notrunc status=none

zx_case "damaged inside the third file's stored data"
zx_clear_temp
rm -rf "$folder"
"$ZX_WINE" reg delete "$entry" /f >/dev/null 2>&1
zx_run run.log -- bad.exe
zx_expect_corrupted run.log
[ ! -e "$folder" ] || zx_fail "the installation folder was made: $(ls "$folder")"
"$ZX_WINE" reg query "$entry" >/dev/null 2>&1 && zx_fail "an installed-programs entry was written"

zx_case "undamaged"
zx_clear_temp
zx_run run.log -- good.exe
zx_expect_clean run.log
for name in Uninstall.exe f1.bin f2.bin f3.bin f4.bin f5.bin; do
  cmp -s "payload/$name" "$folder/$name" || zx_fail "$name not installed as packaged"
done
"$ZX_WINE" reg query "$entry" /v UninstallString >/dev/null 2>&1 || zx_fail "no installed-programs entry"
"$ZX_WINE" reg delete "$entry" /f >/dev/null 2>&1
rm -rf "$folder"
zx_finish
