#!/usr/bin/env bash
# Shortcuts, registry values and INI values of a real package under Wine: a silent installation
# makes them, and each is read back by a tool of its own: the links with lnkinfo (their show
# command from the file itself), the registry with reg.exe, the INI files as text; the
# uninstall log holds exactly what the handlers recorded. A second package drives every
# failure message of these items, each box answered by the driver.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin
command -v lnkinfo >/dev/null || { echo "lnkinfo is missing (Debian's liblnk-utils)" >&2; exit 1; }

users="$WINEPREFIX/drive_c/users"

# make_setup APP FOLDER SECTIONS_FILE: a silent package of app.exe with the given sections.
make_setup() {
  rm -rf config payload && mkdir config payload
  printf 'MZ items\r\n' >payload/app.exe
  zx_file_cab app.cab payload/app.exe
  {
    printf '[Setup]\r\nAppName=%s\r\nAppVersion=1.0\r\nSilentInstall=1\r\nUninstall=1\r\n' "$1"
    printf 'InstallationPath=%s\r\nFilesCount=1\r\n[Files]\r\n' "$2"
    printf '0=<InstallDir>\\app.exe?%s?Overwrite?Yes\r\n' "$(zx_size app.cab)"
    cat "$3"
  } >config/setup.ini
  zx_setup setup.exe config app.cab
}

# lnk_field FILE LABEL: a field of lnkinfo's report ("Local path", "Working directory", ...).
lnk_field() { lnkinfo "$1" 2>/dev/null | sed -n "s/^[[:space:]]*$2[[:space:]]*: //p" | head -1; }

# show_command FILE: the 32-bit ShowCommand of a link file, at offset 0x3C (lnkinfo misreports it).
show_command() { od -An -tu4 -j60 -N4 "$1" | tr -d ' '; }

# --- a package that installs ---------------------------------------------------------------
zx_case "shortcuts, registry values and INI values installed"
app="ZX Items"
folder="$WINEPREFIX/drive_c/$app"
win_folder="C:\\$app"
rm -rf "$folder" "$WINEPREFIX/drive_c/windows/zxitems.ini"
find -L "$users" -name 'ZX Items*' -prune -exec rm -rf {} + 2>/dev/null
"$ZX_WINE" reg delete 'HKCU\Software\ZX Items' /f >/dev/null 2>&1
"$ZX_WINE" reg delete 'HKCU\Software\ZX Pre' /f >/dev/null 2>&1
"$ZX_WINE" reg add 'HKCU\Software\ZX Pre' /v Old /t REG_SZ /d old /f >/dev/null
mkdir -p "$folder"
printf '[Main]\r\nkey=old\r\n' >"$folder/pre.ini"

cat >sections.ini <<'INI'
[Shortcuts]
0=<ProgramsMenu>\ZX Items\Items App.lnk*?<InstallDir>\app.exe*?The app*?--flag "x y"*?*?<InstallDir>\app.exe*?2*?Maximize
1=<Desktop>\ZX Items App.lnk*?<InstallDir>\app.exe*?*?*?<InstallDir>\work*?*?0*?Minimize
2=<InstallDir>\Links\Deep\hidden.lnk*?<InstallDir>\later.exe*?*?*?*?<InstallDir>\app.exe*?-1*?Hide
[Registry]
r0=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Path*?STRING*?<InstallDir>*?No*?Yes
r1=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Count*?DWORD*?$FFFFFFFF*?No*?Yes
r2=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Blob*?BINARY*?01 2f,A0*?No*?Yes
r3=HKEY_CURRENT_USER*?Software\ZX Items\Kept*?*?STRING*?default*?No*?No
r4=HKEY_CURRENT_USER*?Software\ZX Pre*?Old*?STRING*?new*?No*?Yes
r5=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Hex*?DWORD*?x1F*?No*?Yes
[INI]
i0=<InstallDir>\items.ini*?Main*?Home*?<InstallDir>*?No*?Yes
i1=<InstallDir>\items.ini*?Main*?Empty*?*?No*?Yes
i2=zxitems.ini*?ZX Items*?Seen*?1*?No*?Yes
i3=<InstallDir>\pre.ini*?Main*?KEY*?new*?No*?Yes
INI
sed -i 's/$/\r/' sections.ini
make_setup "$app" "$win_folder" sections.ini
zx_clear_temp
zx_run run.log -- setup.exe
zx_expect_clean run.log

# The links, found where the system's folders are.
programs_link=$(find -L "$users" -path '*/Programs/ZX Items/Items App.lnk' | head -1)
desktop_link=$(find -L "$users" -path '*/Desktop/ZX Items App.lnk' | head -1)
hidden_link="$folder/Links/Deep/hidden.lnk"
for link in "$programs_link" "$desktop_link" "$hidden_link"; do
  [ -f "$link" ] || zx_fail "missing link: ${link:-"(not found)"}"
done
zx_expect_eq "link 0 target" "$win_folder\\app.exe" "$(lnk_field "$programs_link" 'Local path')"
zx_expect_eq "link 0 arguments" '--flag "x y"' "$(lnk_field "$programs_link" 'Command line arguments')"
zx_expect_eq "link 0 description" "The app" "$(lnk_field "$programs_link" 'Description')"
zx_expect_eq "link 0 working folder (the target's)" "$win_folder" "$(lnk_field "$programs_link" 'Working directory')"
zx_expect_eq "link 0 icon" "$win_folder\\app.exe" "$(lnk_field "$programs_link" 'Icon location')"
zx_expect_eq "link 0 show command" 3 "$(show_command "$programs_link")"
zx_expect_eq "link 1 working folder" "$win_folder\\work" "$(lnk_field "$desktop_link" 'Working directory')"
zx_expect_eq "link 1 icon" "" "$(lnk_field "$desktop_link" 'Icon location')"
# The link format names 7 (minimized, not active) for a minimized window; Wine keeps the 2 it is given.
zx_expect_eq "link 1 show command" 2 "$(show_command "$desktop_link")"
zx_expect_eq "link 2 working folder (target missing)" "" "$(lnk_field "$hidden_link" 'Working directory')"
zx_expect_eq "link 2 show command" 0 "$(show_command "$hidden_link")"
# The icon index, read from the header's 32-bit IconIndex at offset 0x38.
zx_expect_eq "link 2 icon index" 65535 "$(od -An -tu4 -j56 -N4 "$hidden_link" | tr -d ' ')"
zx_expect_eq "link 0 icon index" 2 "$(od -An -tu4 -j56 -N4 "$programs_link" | tr -d ' ')"

# The registry, through reg.exe.
settings='HKCU\Software\ZX Items\Settings'
zx_expect_eq "STRING" "$win_folder" "$(zx_reg_value "$settings" Path)"
zx_expect_eq "DWORD" "0xffffffff" "$(zx_reg_value "$settings" Count)"
zx_expect_eq "DWORD after x" "0x1f" "$(zx_reg_value "$settings" Hex)"
zx_expect_eq "BINARY" "012FA0" "$(zx_reg_value "$settings" Blob)"
zx_expect_eq "default value" "(Default)    REG_SZ    default" \
  "$("$ZX_WINE" reg query 'HKCU\Software\ZX Items\Kept' /ve | tr -d '\r' | sed -n 's/^ *\((Default).*\)/\1/p')"
zx_expect_eq "existing value kept" "old" "$(zx_reg_value 'HKCU\Software\ZX Pre' Old)"

# The INI files, as text.
zx_expect_eq "items.ini" "$(printf '[Main]\nHome=%s\nEmpty=' "$win_folder")" "$(tr -d '\r' <"$folder/items.ini" | sed '/^$/d')"
zx_expect_eq "a file without a folder, in the Windows folder" "$(printf '[ZX Items]\nSeen=1')" \
  "$(tr -d '\r' <"$WINEPREFIX/drive_c/windows/zxitems.ini" | sed '/^$/d')"
zx_expect_eq "existing key kept" "$(printf '[Main]\nkey=old')" "$(tr -d '\r' <"$folder/pre.ini")"

# The uninstall log: what each handler recorded, in order.
log="$folder/Uninstall.ini"
programs_folder=$(dirname "$programs_link")
win_programs=$("$ZX_WINE" cmd /c echo %APPDATA% | tr -d '\r')'\Microsoft\Windows\Start Menu\Programs\ZX Items'
win_desktop=$("$ZX_WINE" cmd /c echo %USERPROFILE% | tr -d '\r')'\Desktop\ZX Items App.lnk'
# The installation folder was there before (for pre.ini): it is not recorded.
zx_expect_eq "[Folders]" "$(printf '0=%s\n1=%s\n2=%s' "$win_programs" "$win_folder\\Links" "$win_folder\\Links\\Deep")" \
  "$(zx_section "$log" Folders)"
zx_expect_eq "[Files]" "$(printf '0=%s\n1=%s\n2=%s\n3=%s\n4=%s\n5=%s\n6=%s' "$win_folder\\Uninstall.ini" \
  "$win_programs\\Items App.lnk" "$win_desktop" "$win_folder\\Links\\Deep\\hidden.lnk" "$win_folder\\items.ini" \
  'C:\windows\zxitems.ini' "$win_folder\\app.exe")" "$(zx_section "$log" Files)"
# Software\ZX Items stays at uninstallation: the entry r3, which is not removed, names it.
zx_expect_eq "[RegistryKeys]" '0=HKEY_CURRENT_USER*?Software\ZX Items\Settings' "$(zx_section "$log" RegistryKeys)"
zx_expect_eq "[RegistryValues]" "$(printf '%s\n' '0=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Path' \
  '1=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Count' '2=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Blob' \
  '3=HKEY_CURRENT_USER*?Software\ZX Items\Settings*?Hex')" "$(zx_section "$log" RegistryValues)"
zx_expect_eq "[INIValues]" "$(printf '0=%s\n1=%s\n2=%s' "$win_folder\\items.ini*?Main*?Home" \
  "$win_folder\\items.ini*?Main*?Empty" 'C:\windows\zxitems.ini*?ZX Items*?Seen')" "$(zx_section "$log" INIValues)"

# --- every failure message, answered -------------------------------------------------------
zx_case "a refused folder, link, key, value and INI value"
app="ZX Fail Items"
folder="$WINEPREFIX/drive_c/$app"
win_folder="C:\\$app"
rm -rf "$folder" && mkdir -p "$folder/taken.lnk"
printf 'a file\r\n' >"$folder/blocker"
"$ZX_WINE" reg delete 'HKCU\Software\ZX Fail' /f >/dev/null 2>&1
cat >sections.ini <<'INI'
[Shortcuts]
0=<InstallDir>\blocker\x.lnk*?<InstallDir>\app.exe*?*?*?*?*?0*?Normal
1=<InstallDir>\taken.lnk*?<InstallDir>\app.exe*?*?*?*?*?0*?Normal
[Registry]
0=HKEY_LOCAL_MACHINE*?HARDWARE\ZX Items\Sub*?Name*?STRING*?x*?No*?Yes
1=HKEY_CURRENT_USER*?Software\ZX Fail*?Count*?DWORD*?12a*?No*?Yes
[INI]
0=<InstallDir>\missing\x.ini*?Main*?Key*?v*?No*?Yes
INI
sed -i 's/$/\r/' sections.ini
make_setup "$app" "$win_folder" sections.ini
zx_clear_temp
zx_run fail.log -- setup.exe
box() {  # NUMBER TEXT PATH [REST]: the driver's line for an item's box answered with OK
  printf 'box %s caption="Setup" text="%s\\r\\n%s%s\\r\\n\\r\\nAccess is denied.%s" icon=error buttons="OK" default="OK" owner=none\n' \
    "$1" "$2" "$(printf '%s' "$3" | zx_escape)" "${4:-}" "${5:-}"
}
expected=$(
  box 1 "Error creating directory:" "$win_folder\\blocker" "" \
    '\r\n\r\nInstallation cannot continue. Log on as administrator or contact your system administrator.'
  box 2 "Error creating shortcut:" "$win_folder\\taken.lnk"
  box 3 "Error creating registry key:" 'HKEY_LOCAL_MACHINE\HARDWARE\ZX Items'
  box 4 "Error creating registry value:" 'HKEY_CURRENT_USER\Software\ZX Fail\: Count'
  box 5 "Error writing INI value:" "$win_folder\\missing\\x.ini" '\r\nKey'
)
zx_expect_eq "boxes" "$expected" "$(zx_boxes fail.log)"
zx_expect_eq "exit code (installed, items failed)" 6 "$(zx_exit fail.log)"
zx_expect_no_workdir
log="$folder/Uninstall.ini"
# A new INI file is recorded only once a write made it: this one's write failed.
zx_expect_eq "[Files]: no INI file whose write failed" \
  "$(printf '0=%s\n1=%s' "$win_folder\\Uninstall.ini" "$win_folder\\app.exe")" \
  "$(zx_section "$log" Files)"
zx_expect_eq "[RegistryKeys]" "0=HKEY_CURRENT_USER*?Software\\ZX Fail" "$(zx_section "$log" RegistryKeys)"
zx_expect_eq "[RegistryValues]" "" "$(zx_section "$log" RegistryValues)"
zx_expect_eq "[INIValues]" "" "$(zx_section "$log" INIValues)"

zx_finish
