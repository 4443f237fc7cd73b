#!/usr/bin/env bash
# The 32-bit stub on 64-bit Windows: a 64-bit Wine prefix of its own (made once, beside the
# fixture's), where the stub runs under WOW64. "x64" is met, and the Java runtime is found in
# the registry of 64-bit programs as well as in the stub's own. Where this machine cannot run
# 32-bit code, the fixture's prefix is already 64-bit and runs the 64-bit twin
# (requirements.sh covers "x64" there); this test then has nothing to add.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
if [ "$ZX_ARCH" != win32 ]; then
  echo "this machine runs no 32-bit code: nothing to test"
  zx_finish
fi
zx_require_setup
cd "$ZX_OUT_DIR" || exit 1

# The 64-bit prefix, with the fixture's settings (no crash dialog, unmanaged windows).
export WINEPREFIX=$ZX_WINE_DIR/wow64 WINESERVER=/usr/lib/wine/wineserver64
ZX_WINE=/usr/lib/wine/wine64
ZX_WINESERVER=$WINESERVER
if [ ! -f "$WINEPREFIX/zx-settings.reg" ]; then
  echo "making the 64-bit prefix $WINEPREFIX"
  WINEARCH=win64 "$ZX_WINE" wineboot -i </dev/null >wineboot.log 2>&1 || { cat wineboot.log; exit 1; }
  "$ZX_WINE" reg import "$(zx_winpath "$ZX_WINE_DIR/settings.reg")" </dev/null >>wineboot.log 2>&1
  cp "$ZX_WINE_DIR/settings.reg" "$WINEPREFIX/zx-settings.reg"
fi

# reg_import VIEW LINE...: REGEDIT4 lines imported into the registry view of 32- or 64-bit
# programs (VIEW 32 or 64).
reg_import() {
  local view=$1
  shift
  printf '%s\r\n' REGEDIT4 "" "$@" >fixture.reg
  "$ZX_WINE" reg import "$(zx_winpath "$ZX_OUT_DIR/fixture.reg")" "/reg:$view" </dev/null >/dev/null 2>&1 ||
    zx_fail "could not import into the $view-bit view: $*"
}
# remove_java VIEW: the Java keys of that view gone. (Wine's import removes a "[-key]" from the
# 64-bit view whatever view it is told.)
remove_java() {
  "$ZX_WINE" reg delete 'HKLM\SOFTWARE\JavaSoft' "/reg:$1" /f </dev/null >/dev/null 2>&1
}
java='HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft'
clean_java() {
  remove_java 32
  remove_java 64
}
clean_java

zx_config base
cp "$ZX_LIB_DIR/../../tools/resources/languages/English.lng" base/English.lng
out_win=$(zx_winpath "$ZX_OUT_DIR")

# check NAME KEYS CODE [ANSWER]: the silent setup with the '|'-separated [Setup] KEYS ends with
# exit code CODE, with no box when CODE is 0, else with the one box of the Java message
# (answered No).
check() {
  local name=$1 keys=$2 code=$3
  zx_case "$name"
  rm -rf config && cp -r base config
  {
    printf '[Setup]\r\nAppName=Req Test\r\nAppVersion=2.0\r\nSilentInstall=1\r\n'
    printf 'InstallationPath=%s\\installed\r\n%s\r\n' "$out_win" "${keys//|/$'\r\n'}"
  } >config/setup.ini
  zx_cab config.cab config
  zx_package setup.exe --cab config.cab
  zx_clear_temp
  if [ "$code" = 0 ]; then
    zx_run run.log -- setup.exe
    zx_expect_clean run.log
  else
    zx_run run.log --answer No -- setup.exe
    grep -q '^box 1 caption="Setup - Req Test 2.0" text="This installation requires Java (JRE) ' run.log ||
      zx_fail "no Java message: $(zx_boxes run.log)"
    zx_expect_eq "boxes" 1 "$(zx_boxes run.log | wc -l)"
    zx_expect_eq "exit code" "$code" "$(zx_exit run.log)"
    zx_expect_no_workdir
  fi
}

check "x64 on 64-bit Windows" "x64=1" 0
reg_import 32 "[$java\\Java Runtime Environment\\1.8]" "[$java\\Java Runtime Environment\\1.8.0_391]"
check "32-bit Java 1.8 for 1.8" "Java=1|JavaVersion=1.8" 0
check "32-bit Java 1.8 for 11.0" "Java=1|JavaVersion=11.0" 2
reg_import 64 "[$java\\JDK\\17.0.2]"
check "64-bit Java 17.0.2 beside it, for 11.0" "Java=1|JavaVersion=11.0" 0
check "64-bit Java 17.0.2 beside it, for 17.1" "Java=1|JavaVersion=17.1" 2
remove_java 32
check "64-bit Java 17.0.2 alone, for 17.0" "x64=1|Java=1|JavaVersion=17.0" 0

clean_java
zx_finish
