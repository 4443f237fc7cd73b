#!/usr/bin/env bash
# A newer package of the sample over an earlier one that is still registered. Version 1.0 is
# installed silently into "Wren Old"; version 2.0 names another folder and group and meets it:
#   PromptUninstall=0  installs in place, into "Wren Old" and its program group;
#   UpgradeMode=1      ignores it and installs where it was told;
#   PromptUninstall=1  asks (message 11): No ends with exit code 3 and touches nothing; Yes runs
#                      the earlier Uninstall.exe through its quiet command (the installation is
#                      silent: the uninstaller shows nothing either), waits for it, and installs
#                      without asking again.
# Every case ends with nothing of either version left, for the tests that follow in the prefix.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin_removal

entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wren Notes'
pf_win=$("$ZX_WINE" reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir 2>/dev/null |
  tr -d '\r' | sed -n 's/.*REG_SZ *//p')
pf="$WINEPREFIX/drive_c/${pf_win#C:\\}"
old="$pf/Wren Old" new="$pf/Wren Notes 2"
programs=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs)

# package NAME SED...: the sample with the sed expressions applied to its script, packed as NAME.exe.
package() {
  local name=$1
  shift
  rm -rf "$name" && cp -r "$ZX_WINDOWS_BUILD_DIR/examples/sample/project" "$name"
  local expression
  for expression in "$@"; do sed -i "$expression" "$name/setup.ini"; done
  "$ZX_MKPACKAGE" "$name" -o "$name.exe" --stub "$ZX_SETUP" --uninstaller "$uninstaller" --strict >/dev/null ||
    { zx_fail "mkpackage failed for $name"; zx_finish; }
}
with_key() { echo "s/^Uninstall=1\r\?\$/Uninstall=1\r\n$1\r/"; }

package earlier 's/^InstallationPath=.*/InstallationPath=<ProgramFiles>\\Wren Old\r/'
newer=('s/^AppVersion=1.0/AppVersion=2.0/' 's/^InstallationPath=.*/InstallationPath=<ProgramFiles>\\Wren Notes 2\r/'
  's/^ProgramGroup=.*/ProgramGroup=Wren Notes 2\r/')
package in-place "${newer[@]}" "$(with_key PromptUninstall=0)"
package upgrade "${newer[@]}" "$(with_key UpgradeMode=1)"
package asks "${newer[@]}"  # PromptUninstall is on when the script does not name it
grep -qi 'PromptUninstall\|UpgradeMode' asks/setup.ini && zx_fail "the asking package names a key"

install_earlier() {
  "$ZX_WINE" earlier.exe /s
  "$ZX_WINESERVER" -w
  [ -f "$old/Uninstall.exe" ] || zx_fail "version 1.0 is not installed"
}

registered() {
  "$ZX_WINE" reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'
}

# Both versions removed through their uninstallers (what one left, the other's may not find).
remove_all() {
  local folder
  for folder in "$old" "$new"; do
    [ -f "$folder/Uninstall.exe" ] && "$ZX_WINE" "$folder/Uninstall.exe" /s
    "$ZX_WINESERVER" -w
    rm -rf "$folder"
  done
  "$ZX_WINE" reg delete "$entry" /f >/dev/null 2>&1
  rm -rf "$programs/Wren Notes" "$programs/Wren Notes 2"
}

zx_case "PromptUninstall=0: installs over the earlier one, in its folder and its group"
zx_clear_temp
remove_all
install_earlier
zx_run in-place.log -- in-place.exe /s
zx_expect_clean in-place.log
[ -d "$new" ] && zx_fail "the new folder was made: $(ls -A "$new")"
[ -f "$old/Help/readme.txt" ] || zx_fail "nothing installed into the earlier folder"
zx_expect_eq "registered uninstaller" "$pf_win\\Wren Old\\Uninstall.exe" "$(registered UninstallString)"
zx_expect_eq "registered version" "2.0" "$(registered DisplayVersion)"
[ -f "$programs/Wren Notes/Read me.lnk" ] || zx_fail "no shortcut in the earlier group: $(ls "$programs")"
[ -d "$programs/Wren Notes 2" ] && zx_fail "the new group was made"
remove_all

zx_case "UpgradeMode=1: the earlier installation is ignored"
install_earlier
zx_run upgrade.log -- upgrade.exe /s
zx_expect_clean upgrade.log
[ -f "$new/wrennotes.exe" ] || zx_fail "not installed into its own folder"
[ -f "$programs/Wren Notes 2/Read me.lnk" ] || zx_fail "no shortcut in its own group"
[ -f "$old/wrennotes.exe" ] || zx_fail "the earlier installation was touched"
zx_expect_eq "registered uninstaller" "$pf_win\\Wren Notes 2\\Uninstall.exe" "$(registered UninstallString)"
remove_all

question="box 1 caption=\"Setup - Wren Notes 2.0\" text=\"Wren Notes is already installed on your computer.\\r\\n\\r\\nThis application must be uninstalled before installation.\\r\\n\\r\\nWould you like to continue?\" icon=warning buttons=\"&Yes|&No\" default=\"&Yes\" owner=none"

zx_case "PromptUninstall=1 answered No: exit code 3, nothing touched"
install_earlier
zx_run no.log --answer No -- asks.exe /s
zx_expect_eq "exit code" 3 "$(zx_exit no.log)"
zx_expect_eq "boxes" "$question" "$(zx_boxes no.log)"
zx_expect_no_workdir
[ -d "$new" ] && zx_fail "the new folder was made"
[ -f "$old/wrennotes.exe" ] || zx_fail "the earlier installation was touched"
zx_expect_eq "registered uninstaller" "$pf_win\\Wren Old\\Uninstall.exe" "$(registered UninstallString)"

zx_case "PromptUninstall=1 answered Yes: the earlier uninstaller runs quietly and is waited for, then the installation"
# The earlier installation is still there from the case before.
zx_run yes.log --answer Yes -- asks.exe /s
zx_expect_eq "exit code" 0 "$(zx_exit yes.log)"
# The question alone: neither the uninstaller's confirmation nor its report, nor a second question.
zx_expect_eq "boxes" "$question" "$(zx_boxes yes.log)"
# Setup's work folder is gone; the uninstaller's copy leaves its folder to the next start.
pending=$("$ZX_WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' 2>/dev/null | tr -d '\r' |
  grep PendingFileRenameOperations)
for left in $(zx_leftovers); do
  grep -q "$(basename "$left")" <<<"$pending" || zx_fail "$left is left and not scheduled for removal"
done
zx_clear_temp
# The earlier Uninstall.exe is started in its own folder: the first process leaves it
# before its copy removes it.
[ ! -e "$old" ] || zx_fail "the earlier installation is left: $(find "$old")"
[ -f "$new/wrennotes.exe" ] || zx_fail "not installed after the uninstallation"
zx_expect_eq "registered uninstaller" "$pf_win\\Wren Notes 2\\Uninstall.exe" "$(registered UninstallString)"
remove_all

zx_finish
