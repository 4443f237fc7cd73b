#!/usr/bin/env bash
# The way back under Wine, on packages made by the builder. A machine holds a registry value,
# an INI value and a file type that the package replaces; after the installation another
# product of the same vendor adds its key; "Uninstall.exe /s" ends with 0, the three earlier
# values are back exactly, the other product's key stays, and the product's key, files and
# folder are gone. Then an installation of 5,000 files goes whole, and comes off whole.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin_removal

# reg_value KEY NAME: the value's data as "wine reg query" shows it ("" when it is missing).
reg_value() {
  local args=(/v "$2")
  [ -n "$2" ] || args=(/ve)
  "$ZX_WINE" reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *\(.*\)$/\1/p' | head -1
}
reg_exists() { "$ZX_WINE" reg query "$1" >/dev/null 2>&1; }

zx_case "replaced values come back, another product's key stays"
app="Wayback Notes"
folder="$WINEPREFIX/drive_c/$app"
entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\'"$app"
ini="$WINEPREFIX/drive_c/windows/wayback.ini"
mkdir -p replace
printf 'MZ wayback\r\n' >replace/app.exe
printf '%s\r\n' "[Setup]" "AppName=$app" "AppVersion=1.0" "InstallationPath=C:\\$app" "Uninstall=1" \
  "ShowAddRemove=1" "[Files]" "0=<InstallDir>\\app.exe?app.exe?Overwrite?Yes" "[Registry]" \
  "0=HKEY_CURRENT_USER*?Software\\Wren Works\\$app\\Settings*?Path*?STRING*?<InstallDir>*?Yes*?Yes" \
  "1=HKEY_CURRENT_USER*?Software\\Wayback Shared*?Mode*?STRING*?loud*?Yes*?Yes" \
  "[INI]" "0=C:\\windows\\wayback.ini*?Main*?Theme*?light*?Yes*?Yes" \
  "[Extensions]" "0=wbk*?<InstallDir>\\app.exe*?Wayback note*?*?0" >replace/setup.ini
"$ZX_MKPACKAGE" replace -o replace.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" >build.log 2>&1 ||
  zx_fail "mkpackage: $(cat build.log)"
# What the machine holds before: another program's file type, a shared value, an INI value.
for key in 'HKCU\Software\Wren Works' 'HKCU\Software\Wayback Shared' 'HKCR\.wbk' 'HKCR\wbkfile'; do
  "$ZX_WINE" reg delete "$key" /f >/dev/null 2>&1
done
"$ZX_WINE" reg add 'HKCU\Software\Wayback Shared' /v Mode /t REG_SZ /d 'quiet, 50 %' /f >/dev/null
"$ZX_WINE" reg add 'HKCR\.wbk' /ve /d wbkfile /f >/dev/null
"$ZX_WINE" reg add 'HKCR\wbkfile' /ve /d 'Wayback document' /f >/dev/null
"$ZX_WINE" reg add 'HKCR\wbkfile\shell\open\command' /ve /d 'notepad.exe "%1"' /f >/dev/null
printf '[Main]\r\nTheme=dark\r\nSize=3\r\n' >"$ini"
cp "$ini" ini.before
zx_clear_temp
"$ZX_WINE" replace.exe /s
zx_expect_eq "setup's exit code" 0 "$?"
"$ZX_WINESERVER" -w
zx_expect_eq "the replaced value" "loud" "$(reg_value 'HKCU\Software\Wayback Shared' Mode)"
zx_expect_eq "the replaced open command" "\"C:\\$app\\app.exe\" \"%1\"" "$(reg_value 'HKCR\wbkfile\shell\open\command' '')"
grep -q '^Theme=light' "$ini" || zx_fail "the INI value was not replaced: $(cat "$ini")"
# Another product of the vendor comes after the installation.
"$ZX_WINE" reg add 'HKCU\Software\Wren Works\Wayback Draw' /v Version /t REG_SZ /d 2 /f >/dev/null
zx_run replace-uninstall.log -- "$folder/Uninstall.exe" /s
zx_expect_eq "uninstaller's exit code" 0 "$(zx_exit replace-uninstall.log)"
zx_expect_eq "boxes" "" "$(zx_boxes replace-uninstall.log)"
"$ZX_WINESERVER" -w
zx_expect_eq "the shared value, back" "quiet, 50 %" "$(reg_value 'HKCU\Software\Wayback Shared' Mode)"
zx_expect_eq "the file type, back" "wbkfile" "$(reg_value 'HKCR\.wbk' '')"
zx_expect_eq "its description, back" "Wayback document" "$(reg_value 'HKCR\wbkfile' '')"
zx_expect_eq "its open command, back" 'notepad.exe "%1"' "$(reg_value 'HKCR\wbkfile\shell\open\command' '')"
reg_exists 'HKCR\wbkfile\DefaultIcon' && zx_fail "the icon key the installation added is left"
cmp -s ini.before "$ini" || zx_fail "the INI file differs from before: $(cat -A "$ini")"
zx_expect_eq "the other product's value" 2 "$(reg_value 'HKCU\Software\Wren Works\Wayback Draw' Version)"
reg_exists "HKCU\\Software\\Wren Works\\$app" && zx_fail "the product's own key is left"
reg_exists "$entry" && zx_fail "the installed-programs entry is left"
[ -d "$folder" ] && zx_fail "the installation folder is left: $(ls -A "$folder")"
for key in 'HKCU\Software\Wren Works' 'HKCU\Software\Wayback Shared' 'HKCR\.wbk' 'HKCR\wbkfile'; do
  "$ZX_WINE" reg delete "$key" /f >/dev/null 2>&1
done
rm -f "$ini"

zx_case "5,000 files installed and removed whole"
app="Wayback Many"
folder="$WINEPREFIX/drive_c/$app"
entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\'"$app"
mkdir -p many
for d in $(seq -w 0 49); do
  mkdir -p "many/data/d$d"
  for f in $(seq -w 0 99); do printf '%s\r\n' "$d$f" >"many/data/d$d/f$f.txt"; done
done
printf '%s\r\n' "[Setup]" "AppName=$app" "AppVersion=1.0" "InstallationPath=C:\\$app" "Uninstall=1" \
  "ShowAddRemove=1" "[Files]" "0=<InstallDir>\\data?data\\**?Overwrite?Yes" >many/setup.ini
"$ZX_MKPACKAGE" many -o many.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" >many-build.log 2>&1 ||
  zx_fail "mkpackage: $(cat many-build.log)"
zx_clear_temp
start=$(date +%s%N)
"$ZX_WINE" many.exe /s
zx_expect_eq "setup's exit code" 0 "$?"
"$ZX_WINESERVER" -w
installed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
zx_expect_eq "files installed" 5000 "$(find "$folder/data" -type f 2>/dev/null | wc -l)"
zx_expect_eq "files in the log" 5002 "$(sed -n '/^\[Files\]/,/^\[/p' "$folder/Uninstall.ini" | grep -c '^[0-9]*=')"
start=$(date +%s%N)
zx_run many-uninstall.log -- "$folder/Uninstall.exe" /s
removed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
zx_expect_eq "uninstaller's exit code" 0 "$(zx_exit many-uninstall.log)"
"$ZX_WINESERVER" -w
[ -d "$folder" ] && zx_fail "left after the uninstallation: $(find "$folder" | head -5)"
reg_exists "$entry" && zx_fail "the installed-programs entry is left"
echo "5,000 files: installed in $installed_ms ms, removed in $removed_ms ms (each with Wine's start)"

zx_finish
