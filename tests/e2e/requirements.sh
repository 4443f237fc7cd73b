#!/usr/bin/env bash
# The script's requirements under Wine: each failed requirement shows its message of the
# English language file with the caption "Setup - " + AppTitle, the warning icon and no owner,
# and ends with exit code 2 (3 when the user cancels waiting for a program to close) and no
# work folder left; each met one lets the silent installation go on to exit code 0 without a
# box. The Windows version is set for each package by its file name (Wine's per-program
# version: winxp, win7, win10); the frameworks are registry fixtures of this prefix, removed
# again at the end; the program to close is a real process the driver starts and ends.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_require_setup
cd "$ZX_OUT_DIR" || exit 1

english=$ZX_LIB_DIR/../../tools/resources/languages/English.lng
caption="Setup - Req Test 2.0"
out_win=$(zx_winpath "$ZX_OUT_DIR")

# --- fixtures -----------------------------------------------------------------------------

# The Windows version each package name runs under.
declare -A versions=([setup-winxp.exe]=winxp [setup-win7.exe]=win7 [setup-win10.exe]=win10)

# reg_import FILE: imports a REGEDIT4 file of the prefix's own registry view.
reg_import() {
  "$ZX_WINE" reg import "$(zx_winpath "$ZX_OUT_DIR/$1")" </dev/null >/dev/null 2>&1 ||
    zx_fail "could not import $1: $(cat "$1")"
}

# reg_file OUT LINE...: a REGEDIT4 file of the lines.
reg_file() {
  local out=$1
  shift
  printf '%s\r\n' REGEDIT4 "" "$@" >"$out"
}

frameworks_clean=(
  '[-HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup]'
  '[-HKEY_LOCAL_MACHINE\SOFTWARE\Adobe]'
  '[-HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft]'
)
ie_key='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Internet Explorer'
ie_version=$(zx_reg_value "HKLM\\SOFTWARE\\Microsoft\\Internet Explorer" Version)
ie_svc_version=$(zx_reg_value "HKLM\\SOFTWARE\\Microsoft\\Internet Explorer" svcVersion)

# Back to the prefix as it was: no per-program versions, no framework keys, IE's own values.
restore_prefix() {
  local lines=("${frameworks_clean[@]}" "[$ie_key]" "\"Version\"=\"$ie_version\"" "\"svcVersion\"=\"$ie_svc_version\"")
  for exe in "${!versions[@]}"; do lines+=("[-HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$exe]"); done
  reg_file restore.reg "${lines[@]}"
  reg_import restore.reg
}
trap restore_prefix EXIT

settings=("${frameworks_clean[@]}")
for exe in "${!versions[@]}"; do
  settings+=("[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$exe]" "\"Version\"=\"${versions[$exe]}\"")
done
reg_file settings.reg "${settings[@]}"
reg_import settings.reg

# A download link that leaves a mark when the shell opens it.
printf '@echo opened>"%%~dp0opened.txt"\r\n' >download.bat
# The program to close: the driver's box program, waiting, under a name with a blank.
"$ZX_MINGW-gcc" -Wall -Wextra -O2 -o "Viewer App.exe" "$ZX_LIB_DIR/boxes.c" || exit 1
viewer="$out_win\\Viewer App.exe"
# What the system says of the Internet connection, asked directly.
printf '#include <windows.h>\n#include <wininet.h>\nint main(void) { DWORD f; return InternetGetConnectedState(&f, 0) ? 0 : 1; }\n' >online.c
"$ZX_MINGW-gcc" -O2 -o online.exe online.c -lwininet || exit 1

zx_config base
cp "$english" base/English.lng

# --- the cases ----------------------------------------------------------------------------

# message KEY ARG: message KEY of the English file with ARG for %s, as the driver quotes it.
message() {
  local text
  text=$(tr -d '\r' <"$english" | sed -n "/^\[Messages\]/,/^\[/s/^$1=//p")
  text=${text//%s/$2}
  text=${text//\"/\\\"}
  printf '%s' "${text//<#>/\\r\\n}"
}

# box N KEY ARG [ok|retry|yesno]: the driver's line for a box of message KEY.
box() {
  local buttons='buttons="OK" default="OK"'
  case ${4:-ok} in
    retry) buttons='buttons="&Retry|Cancel" default="&Retry"' ;;
    yesno) buttons='buttons="&Yes|&No" default="&Yes"' ;;
  esac
  printf 'box %s caption="%s" text="%s" icon=warning %s owner=none' "$1" "$caption" "$(message "$2" "$3")" "$buttons"
}

# check NAME EXE KEYS CODE BOXES [driver options]: a silent setup named EXE whose [Setup] has
# the '|'-separated KEYS ends with exit code CODE after showing exactly BOXES (lines from
# `box`, "" for none), leaving no work folder.
check() {
  local name=$1 exe=$2 keys=$3 code=$4 boxes=$5
  shift 5
  zx_case "$name (${versions[$exe]})"
  rm -rf config && cp -r base config
  {
    printf '[Setup]\r\nAppName=Req Test\r\nAppVersion=2.0\r\nSilentInstall=1\r\n'
    printf 'InstallationPath=%s\\installed\r\n' "$out_win"
    [ -z "$keys" ] || printf '%s\r\n' "${keys//|/$'\r\n'}"
  } >config/setup.ini
  zx_cab config.cab config
  zx_package "$exe" --cab config.cab
  zx_clear_temp
  rm -f opened.txt
  zx_run run.log "$@" -- "$exe"
  zx_expect_eq "boxes" "$boxes" "$(zx_boxes run.log)"
  zx_expect_eq "exit code" "$code" "$(zx_exit run.log)"
  zx_expect_no_workdir
}

# - 64-bit Windows: this prefix's, as the stub sees it
if [ "$ZX_ARCH" = win32 ]; then
  check "x64 on 32-bit Windows" setup-win7.exe "x64=1" 2 "$(box 1 2 "")"
else
  check "x64: the 64-bit twin runs on 64-bit Windows" setup-win7.exe "x64=1" 0 ""
fi
check "x64 off" setup-win7.exe "x64=0" 0 ""

# - Windows families
check "XP forbidden on XP" setup-winxp.exe "WinXP=0" 2 "$(box 1 3 "95/98/ME/NT/2000/Server 2003/Vista/7")"
check "XP allowed, the others forbidden" setup-winxp.exe \
  "Win9x=0|WinNT=0|Win2000=0|WinXP=1|WinSrv2003=0|WinVista=0|Win7=0" 0 ""
check "7 forbidden, the other six allowed" setup-win7.exe "Win7=0" 2 \
  "$(box 1 3 "95/98/ME/NT/2000/XP/Server 2003/Vista")"
check "all seven forbidden on 7: an empty list" setup-win7.exe \
  "Win9x=0|WinNT=0|Win2000=0|WinXP=0|WinSrv2003=0|WinVista=0|Win7=0" 2 "$(box 1 3 "")"
check "Windows 10 is WinUnknow, allowed whatever the seven say" setup-win10.exe \
  "Win9x=0|WinNT=0|Win2000=0|WinXP=0|WinSrv2003=0|WinVista=0|Win7=0" 0 ""
check "WinUnknow forbidden on Windows 10" setup-win10.exe \
  "WinUnknow=0|Win9x=0|WinNT=0|WinSrv2003=0|WinVista=0" 2 "$(box 1 3 "2000/XP/7")"

# - rights and connection: Wine's user is an administrator, on every version
for exe in setup-winxp.exe setup-win7.exe setup-win10.exe; do
  check "Admin for an administrator" "$exe" "Admin=1" 0 ""
done
if "$ZX_WINE" online.exe </dev/null >/dev/null 2>&1; then
  check "Internet, connected" setup-win7.exe "Internet=1" 0 ""
else
  check "Internet, not connected" setup-win7.exe "Internet=1" 2 "$(box 1 5 "")"
fi

# - the program to close, found by its file name in another folder than CloseAppFile's
close_app="CloseApp=1|CloseAppFile=<ProgramFiles>\\Viewer\\viewer app.EXE|CloseAppText=<AppName> Viewer"
running=(--companion "\"$viewer\" hang")
check "CloseApp: Cancel while it runs" setup-win7.exe "$close_app" 3 "$(box 1 6 "Req Test Viewer" retry)" \
  "${running[@]}" --answer Cancel
check "CloseApp: Retry while it runs asks again, Retry after its end goes on" setup-win7.exe "$close_app" 0 \
  "$(box 1 6 "Req Test Viewer" retry)
$(box 2 6 "Req Test Viewer" retry)" "${running[@]}" --answer Retry --end-companion 2 --answer Retry
grep -qxF "companion ended before box 2" run.log || zx_fail "the program did not end before the second answer"
check "CloseApp: the program ended before the first answer" setup-winxp.exe "$close_app" 0 \
  "$(box 1 6 "Req Test Viewer" retry)" "${running[@]}" --end-companion 1 --answer Retry
check "CloseApp with no CloseAppFile" setup-win7.exe "CloseApp=1|CloseAppText=Viewer" 0 "" "${running[@]}"
check "CloseApp off" setup-win7.exe "CloseApp=0|CloseAppFile=$viewer" 0 "" "${running[@]}"

# - .NET Framework
dotnet="dotNET=1|LinkDN=<CurrentDir>\\download.bat"
check "no .NET: No" setup-win7.exe "$dotnet|dotNETVersion=3.5" 2 "$(box 1 7 3.5 yesno)" --answer No
[ ! -e opened.txt ] || zx_fail "No opened the link"
check "no .NET: Yes opens the link, expanded, and ends" setup-win7.exe "$dotnet|dotNETVersion=3.5" 2 \
  "$(box 1 7 3.5 yesno)" --answer Yes
for _ in $(seq 50); do [ -e opened.txt ] && break; sleep 0.1; done
[ -e opened.txt ] || zx_fail "the link was not opened"
ndp='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup\NDP'
reg_file dotnet.reg "[$ndp\\v2.0.50727]" "[$ndp\\v3.0]" "[$ndp\\v3.5]" "[$ndp\\v4]" "[$ndp\\v4.0]"
reg_import dotnet.reg
check ".NET 4.0 for 3.5" setup-winxp.exe "$dotnet|dotNETVersion=3.5" 0 ""
check ".NET 4.0 for 4.5" setup-winxp.exe "$dotnet|dotNETVersion=4.5" 2 "$(box 1 7 4.5 yesno)" --answer No
reg_file release.reg "[$ndp\\v4\\Full]" '"Release"=dword:000709fe'  # 461310: 4.7.1
reg_import release.reg
check ".NET 4.7.1 by its release for 4.5" setup-win10.exe "$dotnet|dotNETVersion=4.5" 0 ""
check ".NET 4.7.1 by its release for 4.7.2" setup-win10.exe "$dotnet|dotNETVersion=4.7.2" 2 \
  "$(box 1 7 4.7.2 yesno)" --answer No
check ".NET for 10.0" setup-win10.exe "$dotnet|dotNETVersion=10.0" 2 "$(box 1 7 10.0 yesno)" --answer No

# - Internet Explorer: Wine's own values first (Version 9.11..., svcVersion 11.0...)
check "IE 11 of the prefix for 11.0" setup-win7.exe "IE=1|IEVersion=11.0" 0 ""
reg_file ie.reg "[$ie_key]" '"Version"="8.0.6001.18702"' '"svcVersion"=-'
reg_import ie.reg
check "IE 8 for 9.0" setup-winxp.exe "IE=1|IEVersion=9.0|LinkIE=<CurrentDir>\\download.bat" 2 \
  "$(box 1 8 9.0 yesno)" --answer No
reg_file ie.reg "[$ie_key]" '"Version"=-'
reg_import ie.reg
check "IE without a version passes" setup-winxp.exe "IE=1|IEVersion=9.0" 0 ""

# - Acrobat Reader
check "no Reader, ARVersion absent: 5.0 against 5.0" setup-win7.exe "AR=1" 0 ""
check "no Reader for 6.0" setup-win7.exe "AR=1|ARVersion=6.0" 2 "$(box 1 9 6.0 yesno)" --answer No
reader='HKEY_LOCAL_MACHINE\SOFTWARE\Adobe\Acrobat Reader'
reg_file reader.reg "[$reader\\7.0]" "[$reader\\8.0]" "[$reader\\10.0]"
reg_import reader.reg
check "Reader 7.0, 8.0, 10.0 for 8.0" setup-win7.exe "AR=1|ARVersion=8.0" 0 ""
check "Reader 7.0, 8.0, 10.0 for 9.0" setup-win7.exe "AR=1|ARVersion=9.0" 2 "$(box 1 9 9.0 yesno)" --answer No

# - Java runtime
check "no Java for the default 1.2" setup-win7.exe "Java=1" 2 "$(box 1 10 1.2 yesno)" --answer No
java='HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft'
reg_file java.reg "[$java\\Java Runtime Environment\\1.6]" "[$java\\Java Runtime Environment\\1.6.0_20]"
reg_import java.reg
check "Java 1.6 for 1.6" setup-win7.exe "Java=1|JavaVersion=1.6" 0 ""
check "Java 1.6 for 1.8" setup-win7.exe "Java=1|JavaVersion=1.8" 2 "$(box 1 10 1.8 yesno)" --answer No
reg_file java.reg "[$java\\JRE\\17]" "[$java\\JDK\\21.0.2]"
reg_import java.reg
check "Java 21.0.2 of the new keys for 1.8" setup-win10.exe "Java=1|JavaVersion=1.8" 0 ""
check "Java 21.0.2 of the new keys for 21.0.3" setup-win10.exe "Java=1|JavaVersion=21.0.3" 2 \
  "$(box 1 10 21.0.3 yesno)" --answer No

# - the order: the first failed requirement is the one shown
check "Win7 forbidden comes before Java" setup-win7.exe "Win7=0|Java=1|JavaVersion=99.0" 2 \
  "$(box 1 3 "95/98/ME/NT/2000/XP/Server 2003/Vista")"

trap - EXIT
restore_prefix
zx_finish
