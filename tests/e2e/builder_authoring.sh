#!/usr/bin/env bash
# A project as an author on Linux writes it, packed by mkpackage and installed through the
# wizard: [Files] folder entries (bin\*.exe, and lib\** over a tree of 1,200 files in nested
# folders), the licence as plain text in UTF-8 (L(Default).txt) with Latin-1 letters,
# Languages=English,German, and an AppName with an umlaut in a UTF-8 setup.ini. The language
# list holds the two languages, the licence page shows the letters right, every file lands in
# its folder, and the folder and the installed-programs entry carry the umlaut (read back with
# wine reg query). The uninstaller then takes it all away again.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin
zx_require_builder
# Wine takes the umlaut of the command lines below (winepath, reg) as UTF-8.
export LC_ALL=C.UTF-8

# ids of the wizard's controls (tests/wine/wizard-walk.sh)
language=104 licence_viewer=117 accept=119 licence_panel=115 next=156

app=$'B\xc3\xbccherwurm'            # "Bücherwurm" in UTF-8
app_ansi=$'B\xfccherwurm'           # in code page 1252, as the setup holds it
letters=$'\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f \xc3\x84\xc3\x96\xc3\x9c \xc3\xa9\xc3\xa8\xc3\xa0\xc3\xa7\xc3\xb1'
letters_ansi=$'\xe4\xf6\xfc\xdf \xc4\xd6\xdc \xe9\xe8\xe0\xe7\xf1'
entry="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app"

zx_case "the project packed"
mkdir -p project/bin
printf 'MZ app\r\n' >project/bin/app.exe
printf 'MZ tool\r\n' >project/bin/tool.exe
printf 'not an .exe\r\n' >project/bin/notes.txt
for a in 0 1 2 3 4 5 6 7 8 9; do
  for b in 0 1 2 3 4 5 6 7 8 9; do
    mkdir -p "project/lib/d$a/e$b"
    for c in 0 1 2 3 4 5 6 7 8 9 10 11; do printf 'file %s/%s/%s\r\n' "$a" "$b" "$c" >"project/lib/d$a/e$b/f$c.dat"; done
  done
done
printf 'Licence of %s\nfirst paragraph, its second line\n\nLetters: %s\n' "$app" "$letters" >"project/L(Default).txt"
cat >project/setup.ini <<INI
[Setup]
AppName=$app
AppVersion=1.0
Languages=English,German
InstallationPath=<ProgramFiles>\\<AppName>
Uninstall=1
ShowAddRemove=1
DialogLicense=1
AcceptAgreement=1
[Files]
0=<InstallDir>?bin\\*.exe?Overwrite?Yes
1=<InstallDir>\\lib?lib\\**?Overwrite?Yes
INI
"$ZX_MKPACKAGE" project -o authored.exe --stub "$ZX_SETUP" --uninstaller "$ZX_WINDOWS_BUILD_DIR/Uninstall.exe" \
  --strict >build.log 2>&1 || { cat build.log; zx_fail "mkpackage failed"; zx_finish; }
cat build.log
# Two language files in the configuration, and the script in code page 1252.
offset=$((10#$(tail -c 10 authored.exe)))  # the trailer
length=$(dd if=authored.exe bs=1 skip="$offset" count=10 2>/dev/null)
dd if=authored.exe bs=1M iflag=skip_bytes,count_bytes skip=$((offset + 10)) count=$((10#$length)) of=config.cab 2>/dev/null
mkdir -p config && cabextract -q -d config config.cab || zx_fail "cabextract cannot read the configuration"
zx_expect_eq "the language files" "English.lng German.lng" "$(cd config && echo *.lng)"
grep -aq "^AppName=$app_ansi" config/setup.ini || zx_fail "the package's AppName is not in code page 1252"
zx_expect_eq "[Files] entries, the uninstaller's with them" 1203 "$(sed -n 's/^FilesCount=//p' config/setup.ini | tr -d '\r')"

zx_case "the licence page at 144 dpi, then Cancel"
trap 'zx_set_dpi 96' EXIT
zx_set_dpi 144
mkdir -p shots
shots=$(zx_winpath "$ZX_OUT_DIR/shots")
zx_clear_temp
zx_run licence-144.log --answer "&Yes" --window TForm1 --do "wait #$next focused" --do "click #$next" \
  --do "wait #$licence_panel visible" --do "shot $shots\\licence-144.bmp" --do "click #157" -- authored.exe
zx_expect_eq "exit code" 3 "$(zx_exit licence-144.log)"
zx_png shots/licence-144.bmp
zx_set_dpi 96

zx_case "through the wizard: the two languages, the licence, the installation"
pf_win=$(zx_reg_value 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion' ProgramFilesDir)
folder=$("$ZX_WINE" winepath -u "$pf_win\\$app" 2>/dev/null | tr -d '\r')
folder=${folder%/}
[ -n "$folder" ] || { zx_fail "no Unix path for the installation folder"; zx_finish; }
rm -rf "$folder"
"$ZX_WINE" reg delete "$entry" /f >/dev/null 2>&1
zx_clear_temp
walk=(--do "wait #$next focused"
  --do "choose #$language 1" --do "wait #$language text=German"
  --do "choose #$language 0" --do "wait #$language text=English"
  --do "click #$next" --do "wait #$licence_panel visible" --do "wait #$next disabled"
  --do "shot $shots\\licence.bmp" --do dump
  --do "click #$accept" --do "wait #$next enabled" --do "click #$next")
zx_run wizard.log --window TForm1 "${walk[@]}" -- authored.exe
zx_expect_eq "exit code" 0 "$(zx_exit wizard.log)"
zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
zx_png shots/licence.bmp
viewer=$(grep -a "^control $licence_viewer RichEdit20A " wizard.log)
[[ "$viewer" == *"Licence of $app_ansi first paragraph, its second line"* ]] ||
  zx_fail "the licence's first paragraph is not one line with the umlaut: $viewer"
[[ "$viewer" == *"Letters: $letters_ansi"* ]] || zx_fail "the licence's letters are not shown right: $viewer"
zx_expect_no_workdir

zx_case "every file in its folder, the umlaut in the folder and the installed-programs entry"
[ -d "$folder" ] || { zx_fail "no folder $folder"; zx_finish; }
zx_expect_eq "the folder's name on the host" "$app" "$(basename "$folder")"
zx_expect_eq "the programs" "Uninstall.exe app.exe tool.exe" "$(cd "$folder" && echo *.exe)"
[ ! -e "$folder/notes.txt" ] || zx_fail "bin\\notes.txt was installed"
diff -r project/lib "$folder/lib" >diff.txt || zx_fail "the library tree differs:"$'\n'"$(head -20 diff.txt)"
zx_expect_eq "files below lib" 1200 "$(find "$folder/lib" -type f | wc -l)"
# reg.exe writes in the OEM code page, which the prefix names.
oem=$(zx_reg_value 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' OEMCP)
echo "OEM code page: $oem"
reg_text() { zx_reg_value "$1" "$2" | iconv -f "CP$oem" -t UTF-8; }
display_name=$(reg_text "$entry" DisplayName)
zx_expect_eq "DisplayName" "$app 1.0" "$display_name"
uninstall=$(reg_text "$entry" UninstallString)
[[ "$uninstall" == *"\\$app\\Uninstall.exe"* ]] || zx_fail "UninstallString names no $app folder: $uninstall"

zx_case "the uninstaller takes it away"
zx_run uninstall.log -- "$folder/Uninstall.exe" /s
zx_expect_eq "the uninstaller's exit code" 0 "$(zx_exit uninstall.log)"
"$ZX_WINESERVER" -w
[ ! -e "$folder" ] || zx_fail "left behind: $(find "$folder" | head -5)"
zx_expect_eq "the installed-programs entry" "" "$(zx_reg_value "$entry" DisplayName)"
rm -rf "$folder"
"$ZX_WINE" reg delete "$entry" /f >/dev/null 2>&1
zx_finish
