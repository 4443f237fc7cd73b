#!/usr/bin/env bash
# The installation folder under Wine: a package without files still leaves its uninstall log in
# a folder it makes (and records for removal), and an installation folder that is empty or not
# absolute ends the run with message 13 before anything is written.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin

entry_key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Folder Test'

# make_setup SETUP_LINES [FILE]: a silent setup of the [Setup] lines, with FILE packed as
# <InstallDir>\a.txt when given.
make_setup() {
  rm -rf config && mkdir config
  local files=""
  {
    printf '[Setup]\r\nAppName=Folder Test\r\nAppVersion=1.0\r\nSilentInstall=1\r\n%s' "$1"
    if [ -n "${2:-}" ]; then
      zx_file_cab a.cab "$2"
      printf 'FilesCount=1\r\n[Files]\r\n0=<InstallDir>\\a.txt?%s?Overwrite?Yes\r\n' "$(zx_size a.cab)"
      files=a.cab
    fi
  } >config/setup.ini
  zx_setup setup.exe config "$files"
}

zx_case "a package without files makes the folder for its log"
zx_clear_temp
rm -rf "$WINEPREFIX/drive_c/Folder Test"
"$ZX_WINE" reg delete "$entry_key" /f >/dev/null 2>&1
make_setup $'InstallationPath=C:\\Folder Test\\Deep\\Tools\r\nUninstall=1\r\nShowAddRemove=1\r\n'
zx_run run.log -- setup.exe
zx_expect_clean run.log
log="$WINEPREFIX/drive_c/Folder Test/Deep/Tools/Uninstall.ini"
if [ -f "$log" ]; then
  zx_expect_eq "[Files]" '0=C:\Folder Test\Deep\Tools\Uninstall.ini' "$(zx_section "$log" Files)"
  zx_expect_eq "[Folders]" $'0=C:\\Folder Test\n1=C:\\Folder Test\\Deep\n2=C:\\Folder Test\\Deep\\Tools' \
    "$(zx_section "$log" Folders)"
else
  zx_fail "no Uninstall.ini in the installation folder"
fi
# No Uninstall.exe was installed, so no installed-programs entry names one.
zx_expect_eq "installed-programs entry" "" "$(zx_reg_value "$entry_key" UninstallString)"
"$ZX_WINE" reg delete "$entry_key" /f >/dev/null 2>&1

for folder in "" "Wren" "\\Wren" "C:Wren"; do
  zx_case "installation folder \"$folder\""
  zx_clear_temp
  rm -f "$WINEPREFIX/drive_c/a.txt" "$WINEPREFIX/drive_c/Wren/a.txt" "$ZX_OUT_DIR/Wren/a.txt" "$ZX_OUT_DIR/a.txt"
  # The packed file's source, made after the clean-up above, which would take it too.
  printf 'a\r\n' >a.txt
  make_setup "InstallationPath=$folder"$'\r\nUninstall=1\r\nShowAddRemove=1\r\n' a.txt
  zx_run run.log -- setup.exe
  zx_expect_eq "exit code" 4 "$(zx_exit run.log)"
  zx_expect_eq "box" "box 1 caption=\"Setup\" text=\"Error creating directory:\\r\\n$(printf '%s' "$folder" | zx_escape)\\r\\n\\r\\nAccess is denied.\\r\\n\\r\\nInstallation cannot continue. Log on as administrator or contact your system administrator.\" icon=error buttons=\"OK\" default=\"OK\" owner=none" \
    "$(zx_boxes run.log)"
  zx_expect_no_workdir
  written=$(find "$WINEPREFIX/drive_c" "$ZX_OUT_DIR" -name 'a.txt' -newer setup.exe 2>/dev/null)
  zx_expect_eq "files written" "" "$written"
  zx_expect_eq "installed-programs entry" "" "$(zx_reg_value "$entry_key" DisplayName)"
done

zx_finish
