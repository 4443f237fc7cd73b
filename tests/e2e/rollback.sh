#!/usr/bin/env bash
# Rollback under Wine, on packages made by the builder. A silent installation that replaced a
# file and made two folders, then meets a file where its last file's folder should be: with
# Rollback=1 it ends with exit code 4 and the machine as it was (the replaced file's earlier
# content back, no new file or folder, no log; the registry, with the installed-programs
# entries, as before); with Rollback=0 what it made stays, as before. Then the wizard of a
# package of 200 large files, Cancel confirmed during the copy: exit code 5 and nothing of the
# run left.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
source "$ZX_LIB_DIR/wizard-walk.sh"
zx_begin_removal

# changes BEFORE AFTER: the paths added (+) and removed (-) between two snapshots' files,
# separated by "|".
changes() { diff "$1.files" "$2.files" | sed -n 's/^> /+/p; s/^< /-/p' | paste -sd '|'; }

app="Rollback Test"
folder="$WINEPREFIX/drive_c/$app"
mkdir -p project
printf 'new app\r\n' >project/app.exe
printf 'one\r\n' >project/one.txt
printf 'two\r\n' >project/two.txt
printf 'last\r\n' >project/last.txt
folder_box="box 1 caption=\"Setup\" text=\"Error creating directory:\\r\\nC:\\\\$app\\\\blocker\\r\\n\\r\\nAccess is denied.\\r\\n\\r\\nInstallation cannot continue. Log on as administrator or contact your system administrator.\" icon=error buttons=\"OK\" default=\"OK\" owner=none"
made=$(printf "+/drive_c/$app/%s|" Uninstall.exe Uninstall.ini data data/sub data/sub/one.txt data/two.txt)
made=${made%|}

#   Rollback ; app.exe afterwards ; what the run leaves
cases=(
  "1;old app;"
  "0;new app;$made"
)
for row in "${cases[@]}"; do
  IFS=';' read -r rollback content left <<<"$row"
  zx_case "a file where the last file's folder should be, Rollback=$rollback"
  # The builder packs the uninstaller first: it is one more file the run makes.
  printf '%s\r\n' "[Setup]" "AppName=$app" "AppVersion=1.0" "InstallationPath=C:\\$app" "Uninstall=1" \
    "ShowAddRemove=1" "Rollback=$rollback" "[Files]" "0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes" \
    "1=<InstallDir>\\data\\sub\\one.txt?one.txt?Overwrite?Yes" "2=<InstallDir>\\data\\two.txt?two.txt?Overwrite?Yes" \
    "3=<InstallDir>\\blocker\\last.txt?last.txt?Overwrite?Yes" >project/setup.ini
  "$ZX_MKPACKAGE" project -o setup.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" >build.log 2>&1 ||
    zx_fail "mkpackage: $(cat build.log)"
  zx_clear_temp
  rm -rf "$folder" && mkdir -p "$folder"
  printf 'old app\r\n' >"$folder/app.exe"
  printf 'not a folder\r\n' >"$folder/blocker"
  zx_snapshot before
  zx_run "run-$rollback.log" -- setup.exe /s
  zx_expect_eq "exit code" 4 "$(zx_exit "run-$rollback.log")"
  zx_expect_eq "box" "$folder_box" "$(zx_boxes "run-$rollback.log")"
  "$ZX_WINESERVER" -w
  zx_snapshot after
  zx_expect_eq "app.exe" "$content" "$(tr -d '\r' <"$folder/app.exe")"
  zx_expect_eq "the files the run left" "$left" "$(changes before after)"
  zx_expect_same before.reg after.reg "the registry values" "$ZX_WINE_OWN_VALUES"
  zx_expect_no_workdir
done
rm -rf "$folder"

# Many large files (incompressible, 300 MB in all) give the driver time for its click before
# the last copy ends (see the wizard's test). Before them the sample puts a note into a folder
# of its own in Documents; neither that folder nor the installation folder exists before.
zx_case "the wizard: Cancel confirmed during the copy of 200 large files, Rollback=1"
folder="$WINEPREFIX/drive_c/RollbackWizard"
rm -rf "$folder" "$HOME/Wren Notes"
wiz_big_project big "$ZX_WINDOWS_BUILD_DIR/examples/sample/project" 200
sed -i '/^Rollback=/d; s/^\[Setup\]$/&\nRollback=1/' big/setup.ini
"$ZX_MKPACKAGE" big -o big-setup.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" >big-build.log 2>&1 ||
  zx_fail "mkpackage: $(cat big-build.log)"
rm -rf big
zx_clear_temp
zx_snapshot before
mkdir -p pages
mapfile -d '' steps < <(wiz_to_ready "$(zx_winpath "$ZX_OUT_DIR/pages")" 'C:\RollbackWizard')
# What the installation folder holds while the question is up shows what there is to undo.
zx_run big.log --answer "&Yes" --list-temp 'C:\RollbackWizard' --window TForm1 "${steps[@]}" \
  --do "click #$wiz_next" --do "wait #150 visible" --do "click #$wiz_cancel" -- big-setup.exe
zx_expect_eq "exit code" 5 "$(zx_exit big.log)"
zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
zx_expect_eq "questions" 1 "$(zx_boxes big.log | grep -c 'text="Are you sure you want to abort the installation?"')"
copied=$(grep -c '^temp 1 file .*\\big[0-9]*\.bin 1500000$' big.log)
[ "$copied" -gt 0 ] && [ "$copied" -lt 200 ] || zx_fail "$copied large files installed when the cancel came"
"$ZX_WINESERVER" -w
zx_snapshot after
zx_expect_eq "the files the run left" "" "$(changes before after)"
zx_expect_same before.reg after.reg "the registry values" "$ZX_WINE_OWN_VALUES"
zx_expect_no_workdir
rm -rf "$folder" big-setup.exe

zx_finish
