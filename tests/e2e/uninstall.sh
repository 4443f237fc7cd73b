#!/usr/bin/env bash
# The uninstaller under Wine. The sample, packed by mkpackage (which adds Uninstall.exe), is
# installed silently and uninstalled with "Uninstall.exe /s" from its installation folder: the
# caller waits for the whole removal and gets exit code 0, no box is shown, and the prefix's
# files and registry are what they were before the installation (the uninstaller's copy left
# only to the next start). A note the user added to the installation folder keeps the folder.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin_removal

folder="$WINEPREFIX/drive_c/Program Files/Wren Notes"
"$ZX_MKPACKAGE" "$ZX_WINDOWS_BUILD_DIR/examples/sample/project" -o wren-setup.exe --stub "$ZX_SETUP" \
  --uninstaller "$uninstaller" --strict || exit 1

zx_case "installed silently, uninstalled with /s"
zx_clear_temp
# Another test's association of the same extension may be left in the shared prefix: the
# sample would take it over and (rightly) leave it at uninstallation.
"$ZX_WINE" reg delete 'HKCR\.wrn' /f >/dev/null 2>&1
"$ZX_WINE" reg delete 'HKCR\wrnfile' /f >/dev/null 2>&1
zx_snapshot before
"$ZX_WINE" wren-setup.exe /s
zx_expect_eq "setup's exit code" 0 "$?"
"$ZX_WINESERVER" -w
[ -f "$folder/Uninstall.exe" ] || zx_fail "no Uninstall.exe in the installation folder"
entry=$("$ZX_WINE" reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wren Notes' 2>/dev/null | tr -d '\r')
grep -qE 'QuietUninstallString +REG_SZ +"C:\\.*\\Wren Notes\\Uninstall\.exe" /s$' <<<"$entry" ||
  zx_fail "no QuietUninstallString with the uninstaller in quotes: $entry"
grep -q 'NoModify.*REG_DWORD.*0x1' <<<"$entry" || zx_fail "no NoModify: $entry"
grep -q 'NoRepair.*REG_DWORD.*0x1' <<<"$entry" || zx_fail "no NoRepair: $entry"
zx_run uninstall.log -- "$folder/Uninstall.exe" /s
zx_expect_eq "uninstaller's exit code" 0 "$(zx_exit uninstall.log)"
zx_expect_eq "boxes" "" "$(zx_boxes uninstall.log)"
"$ZX_WINESERVER" -w
zx_snapshot after
# The welcome note in the user's documents is the package's gift to keep (its entry does not
# ask for removal).
zx_expect_same before.files after.files "the files" 'home/Wren Notes'
grep -q 'home/Wren Notes/Welcome.wrn' after.files || zx_fail "the user's welcome note is gone"
zx_expect_same before.reg after.reg "the registry values" "$ZX_WINE_OWN_VALUES"
[ -d "$folder" ] && zx_fail "the installation folder is left: $(ls -A "$folder")"
# What is left of the uninstaller's copy (the first process's own file, moved there while it
# ran) goes at the next start.
pending=$("$ZX_WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' 2>/dev/null | tr -d '\r' |
  grep PendingFileRenameOperations)
for left in $(zx_leftovers); do
  grep -q "$(basename "$left")" <<<"$pending" || zx_fail "$left is left and not scheduled for removal: $pending"
done

zx_case "a note the user added keeps the installation folder"
"$ZX_WINE" wren-setup.exe /s
"$ZX_WINESERVER" -w
printf 'mine\r\n' >"$folder/my note.txt"
zx_run uninstall2.log -- "$folder/Uninstall.exe" /s
zx_expect_eq "uninstaller's exit code" 0 "$(zx_exit uninstall2.log)"
zx_expect_eq "what is left" "my note.txt" "$(ls -A "$folder" 2>&1)"
rm -rf "$folder"

zx_case "the dialogs answered: confirmed, the running program closed, the page and the restart declined"
# The sample with an uninstall page and a restart asked for.
rm -rf project && cp -r "$ZX_WINDOWS_BUILD_DIR/examples/sample/project" project
sed -i 's/^Uninstall=1\r\?$/Uninstall=1\r\nVisitUninstallPage=1\r\nUninstallURL=http:\/\/www.example.com\/bye\r\nUninstallRestart=1\r/' \
  project/setup.ini
"$ZX_MKPACKAGE" project -o wren-dialogs.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" --strict 2>/dev/null || exit 1
"$ZX_WINE" wren-dialogs.exe /s
"$ZX_WINESERVER" -w
grep -q '^UninstallURL=http://www.example.com/bye' "$folder/Uninstall.ini" || zx_fail "the variant's log has no page"
caption="Wren Notes 1.0 Uninstall"
zx_run dialogs.log --companion "\"C:\\Program Files\\Wren Notes\\wrennotes.exe\"" \
  --answer Yes --answer OK --answer OK --answer No --answer No -- "$folder/Uninstall.exe"
zx_expect_eq "exit code (a restart finishes it)" 7 "$(zx_exit dialogs.log)"
zx_expect_eq "the boxes" "$(printf '%s\n' \
  "box 1 caption=\"$caption\" text=\"Are you sure you want to completely remove Wren Notes 1.0?\\r\\n\\r\\nBefore uninstalling the application, make sure Wren Notes is not running.\" icon=question buttons=\"&Yes|&No\" default=\"&Yes\" owner=none" \
  "box 2 caption=\"$caption\" text=\"Wren Notes must be closed to proceed with the uninstall.\\r\\n\\r\\nClick OK to exit Wren Notes automatically and continue.\" icon=warning buttons=\"OK|Cancel\" default=\"OK\" owner=none" \
  "box 3 caption=\"$caption\" text=\"Wren Notes 1.0 has been successfully removed from your computer.\" icon=information buttons=\"OK\" default=\"OK\" owner=none" \
  "box 4 caption=\"$caption\" text=\"Would you like to visit the product uninstall web page?\" icon=question buttons=\"&Yes|&No\" default=\"&Yes\" owner=none" \
  "box 5 caption=\"$caption\" text=\"To complete the uninstallation of Wren Notes, your computer must be restarted.\\r\\n\\r\\nWould you like to restart now?\" icon=question buttons=\"&Yes|&No\" default=\"&Yes\" owner=none")" \
  "$(zx_boxes dialogs.log)"
grep -qxF 'companion had ended after the program' dialogs.log || zx_fail "Wren Notes was not closed by the uninstaller"
[ -d "$folder" ] && zx_fail "the installation folder is left: $(ls -A "$folder")"

zx_finish
