#!/usr/bin/env bash
# Commands under Wine: a waited-for "After Installation" command whose command line is longer
# than 255 characters reaches the program whole (cmd.exe echoes 300 characters into a file
# that the end of the line names); a program that does not exist and a document that no
# program opens leave the installation to go on, each with its line in the install log.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin

app="Command Test"
folder="$WINEPREFIX/drive_c/$app"
long=$(printf '0123456789%.0s' $(seq 30))

zx_case "a command line of more than 255 characters is passed whole"
zx_clear_temp
rm -rf "$folder" config payload && mkdir config payload
printf 'MZ\r\n' >payload/wren.exe  # a file, so that the installation folder exists
zx_file_cab wren.cab payload/wren.exe || exit 1
{
  printf '[Setup]\r\nAppName=%s\r\nAppVersion=1.0\r\nSilentInstall=1\r\nUninstall=1\r\n' "$app"
  printf 'InstallationPath=C:\\%s\r\nFilesCount=1\r\n[Files]\r\n' "$app"
  printf '0=<InstallDir>\\wren.exe?%s?Overwrite?Yes\r\n[Commands]\r\n' "$(zx_size wren.cab)"
  printf '0=<SystemDir>\\cmd.exe*?/c echo %s>"<InstallDir>\\long.txt"*?Hide*?After Installation*?Yes\r\n' "$long"
  printf '1=<InstallDir>\\missing.exe*?/a*?Hide*?After Installation*?Yes\r\n'
  printf '2=<InstallDir>\\notes.zxq*?*?Hide*?After Installation*?No\r\n'
} >config/setup.ini
zx_setup setup.exe config wren.cab || exit 1
zx_run run.log -- setup.exe "/LOG=$(zx_winpath "$ZX_OUT_DIR/setup.log")"
zx_expect_clean run.log
zx_expect_eq "what the command wrote" "$long" "$(tr -d '\r\n' <"$folder/long.txt" 2>/dev/null)"

zx_case "a command that cannot start, or a document that cannot be opened, goes on and is logged"
log=$(tr -d '\r' <setup.log 2>/dev/null | sed 's/^ *[0-9]* ms  //')
zx_expect_eq "the missing program" "Command \"C:\\$app\\missing.exe\" /a: could not be started" \
  "$(grep '^Command .*missing.exe' <<<"$log")"
zx_expect_eq "the document without a program" "Command C:\\$app\\notes.zxq: could not be started" \
  "$(grep '^Command .*notes.zxq' <<<"$log")"
rm -rf "$folder"
zx_finish
