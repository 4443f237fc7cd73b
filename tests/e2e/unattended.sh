#!/usr/bin/env bash
# An unattended deployment on the real builds: a package whose product is still registered from
# an earlier installation (its "uninstaller" reg.exe, whose quiet command deletes the entry) and
# whose [Registry] holds an item that fails, started as a deployment tool starts it. No box may
# appear at any moment; the earlier uninstaller runs; the files land in the folder of /DIR; the
# exit code is 6; the log tells the command line, the folder, the failed item and the exit code.
# Then the installed Uninstall.exe, started quietly with a log, removes it and logs that.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin
zx_require_builder
uninstaller=$ZX_WINDOWS_BUILD_DIR/Uninstall.exe
[ -f "$uninstaller" ] || { echo "missing $uninstaller" >&2; exit 1; }

app="ZX Deploy"
entry="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app"
elsewhere="$WINEPREFIX/drive_c/Elsewhere"
logs="$WINEPREFIX/drive_c/logs"
system=$("$ZX_WINE" cmd /c echo %windir% 2>/dev/null | tr -d '\r')\\system32

rm -rf project && mkdir project
printf 'deployed\r\n' >project/a.txt
cat >project/setup.ini <<INI
[Setup]
AppName=$app
AppVersion=2.0
InstallationPath=C:\\Default Place
Uninstall=1
ShowAddRemove=1
DialogWelcome=1
DialogFinish=1
[Files]
0=<InstallDir>\\a.txt?a.txt?Overwrite?Yes
[Registry]
0=HKEY_LOCAL_MACHINE*?HARDWARE\\ZX Deploy\\Sub*?Name*?STRING*?x*?No*?Yes
1=HKEY_CURRENT_USER*?Software\\ZX Deploy*?Name*?STRING*?x*?No*?Yes
INI
sed -i 's/$/\r/' project/setup.ini
"$ZX_MKPACKAGE" project -o deploy.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" >/dev/null ||
  { zx_fail "mkpackage failed"; zx_finish; }

zx_case "the deployment: no box, the earlier version removed, installed in /DIR, exit code 6, a log"
zx_clear_temp
rm -rf "$elsewhere" "$logs" "$WINEPREFIX/drive_c/Default Place"
"$ZX_WINE" reg delete 'HKCU\Software\ZX Deploy' /f >/dev/null 2>&1
"$ZX_WINE" reg add "$entry" /v UninstallString /t REG_SZ /d "$system\\reg.exe" /f >/dev/null
"$ZX_WINE" reg add "$entry" /v QuietUninstallString /t REG_SZ /d "\"$system\\reg.exe\" delete \"$entry\" /f" /f >/dev/null
zx_run deploy.log -- deploy.exe /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- '/LOG="C:\logs\setup.log"' \
  '/DIR="C:\Elsewhere"'
zx_expect_eq "boxes" "" "$(zx_boxes deploy.log)"
zx_expect_eq "exit code" 6 "$(zx_exit deploy.log)"
zx_expect_no_workdir
zx_expect_eq "a.txt in C:\\Elsewhere" "deployed" "$(tr -d '\r' <"$elsewhere/a.txt" 2>/dev/null)"
[ -d "$WINEPREFIX/drive_c/Default Place" ] && zx_fail "InstallationPath was used in place of /DIR"
# The new entry is ours: the earlier one was removed before the installation registered it.
registered=$("$ZX_WINE" reg query "$entry" /v UninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
zx_expect_eq "registered uninstaller" 'C:\Elsewhere\Uninstall.exe' "$registered"
quiet=$("$ZX_WINE" reg query "$entry" /v QuietUninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
zx_expect_eq "registered quiet uninstaller" '"C:\Elsewhere\Uninstall.exe" /s' "$quiet"
log="$logs/setup.log"
[ -f "$log" ] || zx_fail "no log at C:\\logs\\setup.log"
sed 's/^/  log| /' "$log"
body=$(sed 's/^ *[0-9]* ms  //' "$log" | tr -d '\r')
for line in \
  'Command line: /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- /LOG="C:\logs\setup.log" /DIR="C:\Elsewhere"' \
  "Earlier installation: $system\\reg.exe" \
  'Installation folder: C:\Elsewhere' \
  'File installed: C:\Elsewhere\a.txt' \
  'Message box "Setup": Error creating registry key:<#>HKEY_LOCAL_MACHINE\HARDWARE\ZX Deploy<#><#>Access is denied. -> OK (automatic)' \
  '[Registry] HKEY_LOCAL_MACHINE*?HARDWARE\ZX Deploy\Sub*?Name*?STRING*?x*?No*?Yes: failed' \
  '[Registry] HKEY_CURRENT_USER*?Software\ZX Deploy*?Name*?STRING*?x*?No*?Yes: done' \
  'Exit code 6: completed, but items failed'; do
  grep -qxF -- "$line" <<<"$body" || zx_fail "the log lacks: $line"
done
grep -qxF "Command \"$system\\reg.exe\" delete \"$entry\" /f: exit code 0" <<<"$body" ||
  zx_fail "the log does not name the earlier uninstaller's command with its exit code"

zx_case "the quiet uninstallation with a log"
zx_run uninstall.log -- "$elsewhere/Uninstall.exe" /s '/LOG=C:\logs\uninstall.log'
zx_expect_eq "boxes" "" "$(zx_boxes uninstall.log)"
zx_expect_eq "exit code" 0 "$(zx_exit uninstall.log)"
"$ZX_WINESERVER" -w
[ -f "$elsewhere/a.txt" ] && zx_fail "a.txt is still installed"
"$ZX_WINE" reg query "$entry" >/dev/null 2>&1 && zx_fail "the entry is still registered"
log="$logs/uninstall.log"
[ -f "$log" ] || zx_fail "no log at C:\\logs\\uninstall.log"
sed 's/^/  log| /' "$log"
body=$(sed 's/^ *[0-9]* ms  //' "$log" | tr -d '\r')
for line in 'Removed: C:\Elsewhere\a.txt' 'Exit code 0: completed'; do
  grep -qxF -- "$line" <<<"$body" || zx_fail "the log lacks: $line"
done
rm -rf "$elsewhere" "$logs"
"$ZX_WINE" reg delete 'HKCU\Software\ZX Deploy' /f >/dev/null 2>&1

zx_finish
