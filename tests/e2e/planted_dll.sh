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

# The wizard loads more by name: the window system, the common controls, rich edit and the
# shell load these while it opens and runs. Copies of each beside the sample's setup, walked
# from the language page through the licence (rich edit), the ready page, the installation and
# Finish: the setup loads every one of them from the system folder before anything can ask for
# it by name, so none of the copies is loaded. (version.dll, which the setup loads too, is not
# planted: Wine's advapi32 imports it, so Wine takes a copy before the setup's first line runs.)
window_libraries=(uxtheme dwmapi msimg32 comctl32 riched20 userenv propsys cryptbase oleacc shfolder setupapi
  apphelp clbcatq cabinet)
source "$ZX_LIB_DIR/wizard-walk.sh"
zx_require_builder
mkdir wizard
wizard_overrides=""
for name in "${window_libraries[@]}"; do
  cp app/cabinet.dll "wizard/$name.dll"
  wizard_overrides+="$name=n,b;"
done
"$ZX_MKPACKAGE" "$ZX_WINDOWS_BUILD_DIR/examples/sample/project" -o wizard/setup.exe --stub "$ZX_SETUP" \
  --uninstaller "$ZX_WINDOWS_BUILD_DIR/Uninstall.exe" >build.log 2>&1 || { cat build.log; exit 1; }
zx_case "the wizard beside planted copies of ${window_libraries[*]}"
zx_clear_temp
wizard_folder="$WINEPREFIX/drive_c/PlantedTest"
rm -rf "$wizard_folder" shots && mkdir shots
steps=()
mapfile -d '' steps < <(wiz_to_ready "$(zx_winpath "$ZX_OUT_DIR/shots")" 'C:\PlantedTest')
mapfile -d '' -O ${#steps[@]} steps < <(wiz_to_end "$(zx_winpath "$ZX_OUT_DIR/shots")")
WINEDLLOVERRIDES="$wizard_overrides$WINEDLLOVERRIDES" zx_run wizard.log --window TForm1 "${steps[@]}" -- wizard/setup.exe
zx_expect_eq "exit code" 0 "$(zx_exit wizard.log)"
zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
[ ! -e wizard/planted-mark.txt ] || zx_fail "the wizard loaded a planted DLL: $(cat wizard/planted-mark.txt)"
[ -f "$wizard_folder/wrennotes.exe" ] || zx_fail "wrennotes.exe is not installed"
# The sample registers itself: its own uninstaller takes it away again, for the tests after.
"$ZX_WINE" 'C:\PlantedTest\Uninstall.exe' /s >/dev/null 2>&1
"$ZX_WINESERVER" -w
rm -rf "$wizard_folder"

zx_case "control: a program loading cabinet.dll by its bare name"
rm -f app/planted-mark.txt
zx_run run.log -- app/loader.exe
zx_expect_eq "loader exit code" 0 "$(zx_exit run.log)"
grep -q 'cabinet.dll <- .*loader.exe' app/planted-mark.txt 2>/dev/null || zx_fail "the planted DLL left no mark for the loader"

zx_finish
