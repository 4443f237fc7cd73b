#!/usr/bin/env bash
# A per-user package under Wine. A project with PerUser=1, its folder in the user's Local AppData
# and a shortcut in its program group, built by mkpackage with the uninstaller: the setup's and
# the installed Uninstall.exe's manifests ask for asInvoker (and are still well-formed XML);
# installed silently, the file lies in the user's Local AppData, the shortcut in the user's
# Programs menu and the installed-programs entry under HKEY_CURRENT_USER, none under
# HKEY_LOCAL_MACHINE; the entry's QuietUninstallString, run as a deployment tool runs it, takes
# it all away. The same setup signed afterwards still installs. A font goes into the user's Fonts
# key when Wine answers as Windows 10, and is message 21 as Windows 7. The same project without
# PerUser still asks for administrator rights.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin
zx_require_builder
uninstaller=$ZX_WINDOWS_BUILD_DIR/Uninstall.exe
[ -f "$uninstaller" ] || { echo "missing $uninstaller" >&2; exit 1; }
# Wine's menu integration writes menu files of its own for every shortcut: not the setup's doing.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

entry='SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\PuTool'
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'

# shell_folder NAME: the user's folder as the system names it, as a host path.
shell_folder() {
  local windows
  windows=$("$ZX_WINE" reg query "$shell_folders" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p")
  [ -n "$windows" ] && "$ZX_WINE" winepath -u "$windows" 2>/dev/null | tr -d '\r'
}

# level PROGRAM: the execution level its manifest asks for; the manifest must parse as XML.
level() {
  local manifest
  manifest=$(python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
start = data.find(b"<?xml")
end = data.find(b"</assembly>", start)
sys.stdout.write(data[start:end + 11].decode() if start >= 0 and end > start else "")' "$1")
  xmllint --noout - <<<"$manifest" 2>/dev/null || { echo "not well-formed"; return; }
  xmllint --xpath 'string(//*[local-name()="requestedExecutionLevel"]/@level)' - <<<"$manifest" 2>/dev/null
}

# project PERUSER [FILES [SECTIONS]]: the project, PerUser=PERUSER, with more [Files] lines and
# more sections.
project() {
  rm -rf project && mkdir -p project
  printf 'MZ PuTool\r\n' >project/putool.exe
  printf '[Setup]\r\nAppName=PuTool\r\nAppVersion=1.0\r\nPerUser=%s\r\n' "$1" >project/setup.ini
  printf 'InstallationPath=<LocalAppData>\\Programs\\PuTool\r\nProgramGroup=PuTool\r\n' >>project/setup.ini
  printf 'Uninstall=1\r\nShowAddRemove=1\r\n' >>project/setup.ini
  printf '[Files]\r\n0=<InstallDir>\\putool.exe?putool.exe?Overwrite?Yes\r\n%s' "${2:-}" >>project/setup.ini
  printf '[Shortcuts]\r\n0=<ProgramGroup>\\PuTool.lnk*?<InstallDir>\\putool.exe*?*?*?*?*?0*?Normal\r\n' >>project/setup.ini
  printf '%s' "${3:-}" >>project/setup.ini
}

local_appdata=$(shell_folder "Local AppData")
programs=$(shell_folder Programs)
[ -n "$local_appdata" ] && [ -n "$programs" ] || { zx_fail "the prefix names no Local AppData or Programs folder"; zx_finish; }
folder="$local_appdata/Programs/PuTool"
link="$programs/PuTool/PuTool.lnk"
# What an earlier, failed run may have left.
common_programs=$("$ZX_WINE" winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs' 2>/dev/null | tr -d '\r')
rm -rf "$folder" "$programs/PuTool" "$common_programs/PuTool"
"$ZX_WINE" reg delete "HKCU\\$entry" /f >/dev/null 2>&1
"$ZX_WINE" reg delete "HKLM\\$entry" /f >/dev/null 2>&1

zx_case "built per user: the setup and its uninstaller ask for no rights"
project 1
"$ZX_MKPACKAGE" project -o putool-setup.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" --strict >build.log 2>&1 ||
  { cat build.log; zx_fail "mkpackage failed"; zx_finish; }
zx_expect_eq "the setup's level" asInvoker "$(level putool-setup.exe)"
# Only the level's bytes differ from the stub: "requireAdministrator" and its closing quote.
changed=$(cmp -l -n "$(zx_size "$ZX_SETUP")" "$ZX_SETUP" putool-setup.exe 2>/dev/null | wc -l)
[ "$changed" -ge 1 ] && [ "$changed" -le 21 ] || zx_fail "$changed bytes of the stub changed"

# install_and_remove SETUP: installs SETUP silently, checks where everything lies, and runs the
# entry's QuietUninstallString.
install_and_remove() {
  zx_clear_temp
  zx_run install.log -- "$1" /s
  zx_expect_clean install.log
  [ -f "$folder/putool.exe" ] || zx_fail "no putool.exe in $folder"
  zx_expect_eq "the installed uninstaller's level" asInvoker "$(level "$folder/Uninstall.exe")"
  [ -f "$link" ] || zx_fail "no shortcut at $link: $(ls -R "$programs" 2>&1 | head -20)"
  local values quiet
  values=$("$ZX_WINE" reg query "HKCU\\$entry" 2>/dev/null | tr -d '\r')
  quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' <<<"$values")
  [[ "$quiet" == '"'*'\Uninstall.exe" /s' ]] || zx_fail "no QuietUninstallString under HKEY_CURRENT_USER: $values"
  "$ZX_WINE" reg query "HKLM\\$entry" >/dev/null 2>&1 && zx_fail "an entry under HKEY_LOCAL_MACHINE"
  # As a deployment tool runs it: the command line as written, waited for.
  local program=${quiet% /s}
  program=$("$ZX_WINE" winepath -u "${program//\"/}" 2>/dev/null | tr -d '\r')
  zx_run uninstall.log -- "$program" /s
  zx_expect_eq "the uninstaller's exit code" 0 "$(zx_exit uninstall.log)"
  zx_expect_eq "the uninstaller's boxes" "" "$(zx_boxes uninstall.log)"
  "$ZX_WINESERVER" -w
  [ -e "$folder" ] && zx_fail "the installation folder is left: $(ls -A "$folder")"
  [ -e "$programs/PuTool" ] && zx_fail "the program group is left: $(ls -A "$programs/PuTool")"
  "$ZX_WINE" reg query "HKCU\\$entry" >/dev/null 2>&1 && zx_fail "the entry under HKEY_CURRENT_USER is left"
}

zx_case "installed silently for the user, removed by its QuietUninstallString"
install_and_remove putool-setup.exe

zx_case "signed afterwards, it still installs for the user"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Per-user test publisher" >openssl.log 2>&1 || { cat openssl.log; zx_fail "no certificate"; }
osslsigncode sign -certs cert.pem -key key.pem -n "PuTool" -in putool-setup.exe -out putool-signed.exe >sign.log 2>&1 ||
  zx_fail "signing failed: $(cat sign.log)"
osslsigncode verify -CAfile cert.pem -in putool-signed.exe >verify.log 2>&1 ||
  zx_fail "the signature does not verify: $(tail -5 verify.log)"
zx_expect_eq "the signed setup's level" asInvoker "$(level putool-signed.exe)"
install_and_remove putool-signed.exe

zx_case "a font for the user: the user's Fonts key on Windows 10, message 21 on Windows 7"
# The user's own fonts folder, where Windows 10 puts a font installed for one user.
fonts_folder='<LocalAppData>\Microsoft\Windows\Fonts'
printf -v font_file '1=%s\\PuSans.ttf?PuSans.ttf?Overwrite?Yes\r\n' "$fonts_folder"
printf -v font_item '[Others]\r\n0=Font*?%s\\PuSans.ttf*?No\r\n' "$fonts_folder"
project 1 "$font_file" "$font_item"
python3 "$(dirname "${BASH_SOURCE[0]}")/items/make_font.py" project/PuSans.ttf "Pu Sans" || exit 1
"$ZX_MKPACKAGE" project -o putool-font.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" --strict >build-font.log 2>&1 ||
  { cat build-font.log; zx_fail "mkpackage failed"; zx_finish; }
font="$local_appdata/Microsoft/Windows/Fonts/PuSans.ttf"
font_windows=$("$ZX_WINE" reg query "$shell_folders" /v "Local AppData" | tr -d '\r' | sed -n 's/^ *Local AppData *REG_SZ *//p')'\Microsoft\Windows\Fonts\PuSans.ttf'
fonts_key='SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts'
for windows in win10 win7; do
  if [ "$windows" = win10 ]; then
    "$ZX_WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1
  fi
  zx_clear_temp
  zx_run font-$windows.log -- putool-font.exe /s
  "$ZX_WINE" reg delete 'HKCU\Software\Wine' /v Version /f >/dev/null 2>&1
  if [ "$windows" = win10 ]; then
    zx_expect_clean font-$windows.log
    zx_expect_eq "the user's font value" "$font_windows" "$(zx_reg_value "HKCU\\$fonts_key" "Pu Sans (TrueType)")"
    zx_expect_eq "the machine's font value" "" "$(zx_reg_value "HKLM\\$fonts_key" "Pu Sans (TrueType)")"
  else
    zx_expect_eq "exit code" 6 "$(zx_exit font-$windows.log)"
    zx_expect_eq "the boxes" "box 1 caption=\"Setup\" text=\"Error registering font:\\r\\n$(zx_escape <<<"$font_windows")\" icon=error" \
      "$(zx_boxes font-$windows.log | sed 's/ buttons=.*//')"
    zx_expect_eq "the user's font value" "" "$(zx_reg_value "HKCU\\$fonts_key" "Pu Sans (TrueType)")"
  fi
  zx_run font-uninstall-$windows.log -- "$folder/Uninstall.exe" /s
  zx_expect_eq "the uninstaller's exit code" 0 "$(zx_exit font-uninstall-$windows.log)"
  "$ZX_WINESERVER" -w
  zx_expect_eq "the user's font value after" "" "$(zx_reg_value "HKCU\\$fonts_key" "Pu Sans (TrueType)")"
  [ -e "$font" ] && zx_fail "the font file is left"
done

zx_case "the same project without PerUser asks for administrator rights"
project 0
"$ZX_MKPACKAGE" project -o putool-machine.exe --stub "$ZX_SETUP" --uninstaller "$uninstaller" >build0.log 2>&1 ||
  { cat build0.log; zx_fail "mkpackage failed"; zx_finish; }
zx_expect_eq "the setup's level" requireAdministrator "$(level putool-machine.exe)"
zx_clear_temp
zx_run machine.log -- putool-machine.exe /s
zx_expect_clean machine.log
zx_expect_eq "the installed uninstaller's level" requireAdministrator "$(level "$folder/Uninstall.exe")"
"$ZX_WINE" reg query "HKLM\\$entry" >/dev/null 2>&1 || zx_fail "no entry under HKEY_LOCAL_MACHINE"
zx_run machine-uninstall.log -- "$folder/Uninstall.exe" /s
zx_expect_eq "the uninstaller's exit code" 0 "$(zx_exit machine-uninstall.log)"
"$ZX_WINESERVER" -w
"$ZX_WINE" reg query "HKLM\\$entry" >/dev/null 2>&1 && zx_fail "the entry under HKEY_LOCAL_MACHINE is left"

zx_finish
