#!/usr/bin/env bash
# Associations and other items under Wine. A silent installation of a package with two
# associations, two fonts, a COM server, a type library, a screen saver and a wallpaper makes
# each of them, read back by Wine's own tools and by a fresh process: the keys under
# HKEY_CLASSES_ROOT, the fonts in the Fonts key and known to a new process, the
# server's class key, the type library's registration, the wallpaper values; the uninstall log
# holds each section exactly. A rundll32.exe planted beside the setup is not the one started.
# A second package drives every failure box once (messages 20 to 23, "File not found"); a
# third has a file that is no library as a COM server and as a type library.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
items=$(cd "$(dirname "${BASH_SOURCE[0]}")/items" && pwd)
zx_begin

app="Items Test"
folder="$WINEPREFIX/drive_c/$app"
win_folder="C:\\$app"
class_key='HKCR\CLSID\{6D1F2C3A-5B7E-4C8D-9A0B-1C2D3E4F5A6B}'
typelib_key='HKCR\TypeLib\{8E2A4B6C-1D3F-4A5B-8C7D-9E0F1A2B3C4D}'
fonts_key='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts'

# default_value KEY: the key's default value as `reg query` shows it.
default_value() {
  { "$ZX_WINE" reg query "$1" /ve 2>/dev/null || true; } | tr -d '\r' |
    awk '{ line = $0; sub(/^ +/, "", line) } index(line, "(Default) ") == 1 { sub(/^\(Default\) +REG_[A-Z_]+ +/, "", line); print line }'
}

# log_section NAME: the lines of one section of the installed uninstall log.
log_section() { zx_section "$folder/Uninstall.ini" "$1"; }

# --- what the packages install ------------------------------------------------------------
mkdir -p payload
# --kill-at: the entry points exported by their plain names, as COM servers export them.
dll() { "$ZX_MINGW-gcc" -Wall -Wextra -O2 -shared -Wl,--kill-at "$@" "$items/server.c"; }
dll -o payload/server.dll || exit 1
dll -DFAILING -o payload/failing.dll || exit 1
dll -DNO_EXPORT -o payload/plain.dll || exit 1
"$ZX_MINGW-gcc" -Wall -Wextra -O2 -o fontprobe.exe "$items/fontprobe.c" -lgdi32 || exit 1
"$ZX_MINGW-widl" -t -o payload/types.tlb "$items/types.idl" || exit 1
# The same library for a system Wine does not register for: its loading works, its registration fails.
cp payload/types.tlb payload/foreign.tlb
printf '\x47' | dd of=payload/foreign.tlb bs=1 seek=20 conv=notrunc status=none
python3 "$items/make_font.py" payload/WrenProbe.ttf "Wren Probe Sans" || exit 1
python3 "$items/make_font.py" payload/WrenFolder.ttf "Wren Folder Sans" || exit 1
printf 'not a font\r\n' >payload/bad.ttf
printf 'not a library\r\n' >payload/notlib.dll
cp payload/notlib.dll payload/notlib.tlb
cp payload/plain.dll "payload/My Saver.scr"
zx_bmp payload/sky.bmp 16 16
printf 'MZ\r\n' >payload/wren.exe
# A rundll32.exe of our own beside the setup: were it started, it would leave its mark.
printf '#include <stdio.h>\nint main(void) { FILE* f = fopen("planted-mark.txt", "w"); if (f) fclose(f); return 0; }\n' >planted.c
mkdir -p app
"$ZX_MINGW-gcc" -O2 -o app/rundll32.exe planted.c || exit 1

# make_package OUT FILES EXTENSIONS OTHERS: a silent setup of the payload files FILES (target
# "name" below the installation folder or "<FontsDir>\name"), with these sections.
make_package() {
  local out=$1 files=$2 extensions=$3 others=$4 target name i=0
  rm -rf config cabs && mkdir config cabs && : >files.bin
  local count
  count=$(printf '%s\n' "$files" | grep -c .)
  {
    printf '[Setup]\r\nAppName=%s\r\nAppVersion=1.0\r\nSilentInstall=1\r\nUninstall=1\r\n' "$app"
    printf 'InstallationPath=%s\r\nFilesCount=%s\r\n[Files]\r\n' "$win_folder" "$count"
  } >config/setup.ini
  while IFS= read -r target; do
    [ -n "$target" ] || continue
    name=${target##*\\}
    zx_file_cab "cabs/$i.cab" "payload/$name"
    cat "cabs/$i.cab" >>files.bin
    case $target in
      "<FontsDir>"*) printf '%s=%s?%s?Overwrite?No\r\n' "$i" "$target" "$(zx_size "cabs/$i.cab")" ;;
      *) printf '%s=<InstallDir>\\%s?%s?Overwrite?Yes\r\n' "$i" "$target" "$(zx_size "cabs/$i.cab")" ;;
    esac >>config/setup.ini
    i=$((i + 1))
  done <<<"$files"
  printf '[Extensions]\r\n%s[Others]\r\n%s' "$extensions" "$others" >>config/setup.ini
  zx_setup "$out" config files.bin
}

# --- every item made ----------------------------------------------------------------------
# Nothing of an earlier run of this test left in the prefix.
for key in 'HKCR\.wrn' 'HKCR\wrnfile' 'HKCR\.wrx' 'HKCR\wrxfile' "$class_key" "$typelib_key"; do
  "$ZX_WINE" reg delete "$key" /f >/dev/null 2>&1
done
for value in "Wren Probe Sans (TrueType)" "Wren Folder Sans (TrueType)"; do
  "$ZX_WINE" reg delete "$fonts_key" /v "$value" /f >/dev/null 2>&1
done
for value in Wallpaper TileWallpaper; do
  "$ZX_WINE" reg delete 'HKCU\Control Panel\Desktop' /v $value /f >/dev/null 2>&1
done
rm -f "$WINEPREFIX/drive_c/windows/Fonts/WrenFolder.ttf"

zx_case "control: the probe does not know the fonts before the installation"
zx_expect_eq "Wren Probe Sans before" missing "$("$ZX_WINE" fontprobe.exe "Wren Probe Sans" | tr -d '\r')"

zx_case "associations and every kind of other item"
zx_clear_temp
rm -rf "$folder" app/planted-mark.txt
make_package app/setup.exe "$(printf '%s\n' wren.exe WrenProbe.ttf '<FontsDir>\WrenFolder.ttf' server.dll types.tlb 'My Saver.scr' sky.bmp)" \
  $'wrn=wrn*?<InstallDir>\\wren.exe*?Wren note*?*?0\r\nwrx=wrx*?<InstallDir>\\wren.exe*?Wren index*?<InstallDir>\\sky.bmp*?2\r\n' \
  $'f1=Font*?<InstallDir>\\WrenProbe.ttf*?No\r\nf2=Font*?<FontsDir>\\WrenFolder.ttf*?No\r\ns=ActiveX*?<InstallDir>\\server.dll*?No\r\nt=Type Library*?<InstallDir>\\types.tlb*?No\r\nsc=ScreenSaver*?<InstallDir>\\My Saver.scr*?Yes\r\nw=Wallpaper*?<InstallDir>\\sky.bmp*?No\r\n'
zx_run run.log -- app/setup.exe
zx_expect_clean run.log

zx_expect_eq ".wrn" wrnfile "$(default_value 'HKCR\.wrn')"
zx_expect_eq "wrnfile" "Wren note" "$(default_value 'HKCR\wrnfile')"
zx_expect_eq "wrnfile icon" "$win_folder\\wren.exe,0" "$(default_value 'HKCR\wrnfile\DefaultIcon')"
zx_expect_eq "wrnfile command" "\"$win_folder\\wren.exe\" \"%1\"" "$(default_value 'HKCR\wrnfile\shell\open\command')"
zx_expect_eq ".wrx" wrxfile "$(default_value 'HKCR\.wrx')"
zx_expect_eq "wrxfile icon" "$win_folder\\sky.bmp,2" "$(default_value 'HKCR\wrxfile\DefaultIcon')"

zx_expect_eq "font value, outside the fonts folder" "$win_folder\\WrenProbe.ttf" "$(zx_reg_value "$fonts_key" "Wren Probe Sans (TrueType)")"
zx_expect_eq "font value, in the fonts folder" "WrenFolder.ttf" "$(zx_reg_value "$fonts_key" "Wren Folder Sans (TrueType)")"
# Registered in the session: a new process knows the font, which the control before the
# installation showed it did not.
zx_expect_eq "Wren Probe Sans in a new process" found "$("$ZX_WINE" fontprobe.exe "Wren Probe Sans" | tr -d '\r')"

zx_expect_eq "server's class" "Wren Test Server" "$(default_value "$class_key")"
zx_expect_eq "server's path" "$win_folder\\server.dll" "$(default_value "$class_key\\InprocServer32")"

zx_expect_eq "type library" "Wren Test Types" "$(default_value "$typelib_key\\1.0")"
# The system files a type library under the registering process's platform: the x86_64 twin's
# under win64.
typelib_platform=win32
if [ "$ZX_ARCH" = win64 ]; then typelib_platform=win64; fi
zx_expect_eq "type library's file" "$win_folder\\types.tlb" "$(default_value "$typelib_key\\1.0\\0\\$typelib_platform")"
zx_expect_eq "type library's help folder" "$win_folder" "$(default_value "$typelib_key\\1.0\\HELPDIR")"

zx_expect_eq "Wallpaper" "$win_folder\\sky.bmp" "$(zx_reg_value 'HKCU\Control Panel\Desktop' Wallpaper)"
zx_expect_eq "TileWallpaper" "0" "$(zx_reg_value 'HKCU\Control Panel\Desktop' TileWallpaper)"
[ ! -e app/planted-mark.txt ] || zx_fail "the rundll32.exe beside the setup was started"

zx_expect_eq "[RegistryKeys]" "0=HKEY_CLASSES_ROOT*?.wrn
1=HKEY_CLASSES_ROOT*?wrnfile
2=HKEY_CLASSES_ROOT*?.wrx
3=HKEY_CLASSES_ROOT*?wrxfile" "$(log_section RegistryKeys)"
zx_expect_eq "[Fonts]" "0=$win_folder\\WrenProbe.ttf
1=C:\\windows\\Fonts\\WrenFolder.ttf" "$(log_section Fonts)"
zx_expect_eq "[ActiveX]" "0=$win_folder\\server.dll" "$(log_section ActiveX)"
zx_expect_eq "[TypeLibrary]" "0=$win_folder\\types.tlb" "$(log_section TypeLibrary)"
zx_expect_eq "[ScreenSaver]" "0=$win_folder\\My Saver.scr" "$(log_section ScreenSaver)"
zx_expect_eq "[Wallpaper]" "0=$win_folder\\sky.bmp" "$(log_section Wallpaper)"


# --- every failure box --------------------------------------------------------------------
zx_case "each failure shows its box and records nothing"
zx_clear_temp
rm -rf "$folder"
long=$(printf 'xxxxxxxxx %.0s' $(seq 30))  # a key name longer than the registry allows (blanks: the box wraps it)
make_package setup-failing.exe "$(printf '%s\n' bad.ttf plain.dll failing.dll foreign.tlb)" \
  "0=$long*?C:\\wren.exe*?Long*?*?0"$'\r\n' \
  $'0=Font*?<InstallDir>\\bad.ttf*?No\r\n1=ActiveX*?<InstallDir>\\plain.dll*?No\r\n2=ActiveX*?<InstallDir>\\failing.dll*?No\r\n3=Type Library*?<InstallDir>\\foreign.tlb*?No\r\n4=Wallpaper*?<InstallDir>\\missing.bmp*?No\r\n'
zx_run run.log -- setup-failing.exe
zx_expect_eq "exit code" 6 "$(zx_exit run.log)"
box() {
  printf 'box %s caption="Setup" text="%s\\r\\n%s%s" icon=error buttons="OK" default="OK" owner=none' "$1" "$2" \
    "$(printf '%s' "$3" | zx_escape)" "${4:-}"
}
zx_expect_eq "boxes" "$(box 1 'Error creating association for:' ".$long" '\r\n\r\nAccess is denied.')
$(box 2 'Error registering font:' "$win_folder\\bad.ttf")
$(box 3 'Unable to register DLL/OCX:' "$win_folder\\plain.dll")
$(box 4 'Unable to register DLL/OCX:' "$win_folder\\failing.dll")
$(box 5 'Unable to register Type Library:' "$win_folder\\foreign.tlb")
$(box 6 'File not found:' "$win_folder\\missing.bmp")" "$(zx_boxes run.log)"
for section in RegistryKeys Fonts ActiveX TypeLibrary Wallpaper; do
  zx_expect_eq "[$section]" "" "$(log_section $section)"
done
zx_expect_no_workdir

zx_case "a file that is no library, as a COM server and as a type library: messages 22 and 23, exit code 6"
zx_clear_temp
rm -rf "$folder"
make_package setup-notlib.exe "$(printf '%s\n' notlib.dll notlib.tlb)" "" \
  $'0=ActiveX*?<InstallDir>\\notlib.dll*?No\r\n1=Type Library*?<InstallDir>\\notlib.tlb*?No\r\n'
zx_run notlib.log -- setup-notlib.exe
zx_expect_eq "exit code" 6 "$(zx_exit notlib.log)"
zx_expect_eq "boxes" "$(box 1 'Unable to register DLL/OCX:' "$win_folder\\notlib.dll")
$(box 2 'Unable to register Type Library:' "$win_folder\\notlib.tlb")" "$(zx_boxes notlib.log)"
for section in ActiveX TypeLibrary; do
  zx_expect_eq "[$section]" "" "$(log_section $section)"
done
zx_expect_no_workdir

zx_finish
