#!/usr/bin/env bash
# Libraries are taken from the system folder only: copies of our own beside setup.exe, under
# the name of every library the setup loads at run time and of those it imports, with Wine
# told to prefer native DLLs for them, are never loaded, and setup still installs with the
# system's. As the control that a planted DLL would be noticed, a small program that loads
# "cabinet.dll" by its bare name from the same folder does leave its mark.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_require_setup
planted=$(cd "$(dirname "${BASH_SOURCE[0]}")/planted" && pwd)
cd "$ZX_OUT_DIR" || exit 1

# Libraries the setup loads by name at run time: the cabinet reader, type libraries, the
# window's rich edit and common controls. (What Wine's own system DLLs import, such as its
# advapi32's version.dll, is Wine's affair: Windows resolves those among its known DLLs.)
libraries=(cabinet oleaut32 riched20 msftedit comctl32)
# What the setup imports is loaded before it runs: each import must be one of the system's
# known DLLs, which Windows never takes from a program's folder. (Wine, told to prefer native
# DLLs, would take even those from beside the program, so they are not planted here.)
known=" advapi32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 rpcrt4 shell32 shlwapi user32 "
zx_case "the setup imports only known DLLs"
for import in $("$ZX_MINGW-objdump" -p "$ZX_SETUP" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sed 's/\.dll$//'); do
  [[ $known == *" $import "* ]] || zx_fail "$import.dll is imported but is no known DLL: a copy beside the setup would be loaded"
done
mkdir app
overrides=""
for name in "${libraries[@]}"; do
  "$ZX_MINGW-gcc" -Wall -Wextra -O2 -shared -o "app/$name.dll" "$planted/planted.c" || exit 1
  overrides+="$name=n,b;"
done
"$ZX_MINGW-gcc" -Wall -Wextra -O2 -o app/loader.exe "$planted/loader.c" || exit 1
mkdir payload
printf 'planted test\r\n' >payload/a.txt
zx_cab a.cab payload
zx_config config
printf 'FilesCount=1\r\n[Files]\r\n0=<InstallDir>\\a.txt?%s?Overwrite?No\r\n' \
  "$(zx_size a.cab)" >>config/setup.ini
zx_cab config.cab config
zx_package app/setup.exe --layout fixed --cab config.cab --files a.cab
export WINEDLLOVERRIDES="$overrides$WINEDLLOVERRIDES"

zx_case "setup beside planted copies of ${libraries[*]}"
zx_clear_temp
rm -rf "$WINEPREFIX/drive_c/Start-up test"
zx_run run.log -- app/setup.exe
zx_expect_clean run.log
[ ! -e app/planted-mark.txt ] || zx_fail "setup loaded a planted DLL: $(cat app/planted-mark.txt)"
zx_expect_eq "the file installed with the system's cabinet reader" "planted test" \
  "$(tr -d '\r' <"$WINEPREFIX/drive_c/Start-up test/a.txt" 2>/dev/null)"

zx_case "control: a program loading cabinet.dll by its bare name"
rm -f app/planted-mark.txt
zx_run run.log -- app/loader.exe
zx_expect_eq "loader exit code" 0 "$(zx_exit run.log)"
grep -q 'cabinet.dll <- .*loader.exe' app/planted-mark.txt 2>/dev/null || zx_fail "the planted DLL left no mark for the loader"

zx_finish
