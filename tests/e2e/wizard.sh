#!/usr/bin/env bash
# The wizard of the sample package under Wine, driven like a user at 96, 144 and 192 dpi: every
# page with Next, the licence ticked, a folder typed, Back, the close box and Cancel declined
# and then confirmed (exit code 3, nothing installed, no work folder); then a run to Finish
# (exit code 0, the files in the typed folder). The same in German, the built-in language with
# the longest texts, and in French at 144 dpi. The registered owner on the user page, Browse
# cancelled, the close box confirmed. Checks what each page shows and saves a screenshot of every page
# (pages-DPI[-LANGUAGE]/NN-NAME.png).
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
source "$ZX_LIB_DIR/wizard-walk.sh"
zx_require_setup
zx_require_builder
project=$ZX_WINDOWS_BUILD_DIR/examples/sample/project
[ -d "$project" ] || { echo "missing $project" >&2; exit 1; }
cd "$ZX_OUT_DIR" || exit 1
# The runs to Finish register the sample at C:\WizardTest, whose folder the next walk deletes:
# their entry and settings go too, so that a later test of the sample finds no installation.
forget_sample() {
  zx_set_dpi 96
  "$ZX_WINE" reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wren Notes' /f >/dev/null 2>&1
  "$ZX_WINE" reg delete 'HKCU\Software\Wren Works\Wren Notes' /f >/dev/null 2>&1
  return 0
}
trap forget_sample EXIT
"$ZX_MKPACKAGE" "$project" -o wren-setup.exe --stub "$ZX_SETUP" >build.log 2>&1 || { cat build.log; exit 1; }

folder="$WINEPREFIX/drive_c/WizardTest"
walk() {  # DPI [LANGUAGE]: with a language, only the run to Finish
  local dpi=$1 language=${2:-} d=pages-$1${2:+-$2} shots
  mkdir -p "$d"
  shots=$(zx_winpath "$ZX_OUT_DIR/$d")
  zx_set_dpi "$dpi"
  local -a steps=()
  mapfile -d '' steps < <(wiz_to_ready "$shots" 'C:\WizardTest' "$language")

  [ -n "$language" ] || cancel_run "$dpi"
  zx_case "$dpi dpi${language:+, $language}: a run to Finish"
  zx_clear_temp
  rm -rf "$folder"
  mapfile -d '' -O ${#steps[@]} steps < <(wiz_to_end "$shots")
  zx_run "finish-$dpi$language.log" --window TForm1 "${steps[@]}" -- wren-setup.exe
  zx_expect_eq "exit code" 0 "$(zx_exit "finish-$dpi$language.log")"
  zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
  [ -f "$folder/wrennotes.exe" ] || zx_fail "wrennotes.exe is not in the typed folder"
  [ -f "$folder/Help/readme.txt" ] || zx_fail "Help\\readme.txt is not in the typed folder"
  zx_expect_eq "work folders" "" "$(zx_leftovers)"
  for bmp in "$d"/*.bmp; do zx_png "$bmp"; done
}

cancel_run() {  # DPI; uses the walk's steps
  local dpi=$1
  zx_case "$dpi dpi: every page, Back, the close box declined, Cancel declined and confirmed"
  zx_clear_temp
  rm -rf "$folder"
  zx_run "cancel-$dpi.log" --answer "&No" --answer "&No" --answer "&Yes" --window TForm1 "${steps[@]}" \
    --do close --do "wait #$wiz_p6 visible" --do "click #$wiz_cancel" --do "wait #$wiz_p6 visible" --do "click #$wiz_cancel" -- wren-setup.exe
  zx_expect_eq "exit code" 3 "$(zx_exit "cancel-$dpi.log")"
  zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
  zx_expect_eq "questions" 3 "$(zx_boxes "cancel-$dpi.log" | grep -c 'text="Are you sure you want to abort the installation?"')"
  [ ! -e "$folder" ] || zx_fail "the installation folder exists after a cancel"
  zx_expect_eq "work folders" "" "$(zx_leftovers)"
}

walk 96
# What the pages show at 96 dpi: the positions of the table, captions, states.
log=cancel-96.log
zx_expect_lines "$log" \
  'window caption="Setup - Wren Notes 1.0" client=500,362 dpi=96' \
  'control 104 ComboBox 178,102,308,21 visible=1 enabled=1 checked=- "English"' \
  'control 155 Button 256,328,75,23 visible=1 enabled=1 checked=0 "< &Back"' \
  'control 157 Button 415,328,75,23 visible=1 enabled=1 checked=0 "Cancel"' \
  'control 136 Edit 55,185,304,21 visible=1 enabled=1 checked=- "C:\\WizardTest"' \
  'control 135 ZXPanel 40,161,420,63 visible=1 enabled=1 checked=- "Destination folder"'
# Back is not shown on the first page; made when page 2 first shows it, it takes its place in
# the order of the windows, which is the Tab key's.
if awk '/^window caption=/{n++} n==1' "$log" | grep -q '^control 155 .* visible=1'; then
  zx_fail "Back is shown on the first page"
fi
zx_expect_eq "the frame's buttons in the order of the windows on page 2" "155 156 157" \
  "$(awk '/^window caption=/{n++} n==2' "$log" | grep -oE '^control 15[567] ' | awk '{printf "%s%s", sep, $2; sep=" "}')"
grep -q '^control 117 RichEdit20A 40,113,420,161 visible=1 enabled=1 checked=- ".\+' "$log" ||
  zx_fail "the licence viewer is empty"
grep -q '^control 149 Edit 40,113,420,185 visible=1 .*WizardTest' "$log" || zx_fail "the ready memo lacks the folder"
walk 144
walk 192
walk 144 German
walk 192 German
walk 144 French

zx_case "the registered owner and organisation on the user page; Browse cancelled; the close box confirmed"
zx_set_dpi 96
nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
"$ZX_WINE" reg add "$nt" /v RegisteredOwner /d "Ada Lovelace" /f >/dev/null
"$ZX_WINE" reg add "$nt" /v RegisteredOrganization /d "Analytical Engines" /f >/dev/null
zx_clear_temp
rm -rf "$folder"  # no earlier installation to take over
zx_run owner.log --answer Cancel --answer "&Yes" --window TForm1 --do "wait #$wiz_next focused" \
  --do "click #$wiz_next" --do "wait #$wiz_back visible" --do "click #$wiz_next" --do "wait #$wiz_p1 visible" \
  --do "click #$wiz_accept" --do "click #$wiz_next" --do "wait #$wiz_p2 visible" --do "click #$wiz_next" \
  --do "wait #$wiz_p3 visible" --do dump --do "click #$wiz_next" --do "wait #$wiz_p4 visible" \
  --do "click #$wiz_browse" --do "wait #$wiz_p4 visible" --do dump --do close -- wren-setup.exe
"$ZX_WINE" reg add "$nt" /v RegisteredOwner /d "" /f >/dev/null
"$ZX_WINE" reg add "$nt" /v RegisteredOrganization /d "" /f >/dev/null
zx_expect_eq "exit code" 3 "$(zx_exit owner.log)"
zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
zx_expect_lines owner.log \
  "control $wiz_user Edit 40,121,420,21 visible=1 enabled=1 checked=- \"Ada Lovelace\"" \
  "control $wiz_company Edit 40,169,420,21 visible=1 enabled=1 checked=- \"Analytical Engines\"" \
  'click 1 "Cancel"' \
  "control $wiz_edit1 Edit 55,185,304,21 visible=1 enabled=1 checked=- \"C:\\\\WizardTest\""
zx_expect_eq "questions" 1 "$(zx_boxes owner.log | grep -c 'text="Are you sure you want to abort the installation?"')"
zx_expect_eq "work folders" "" "$(zx_leftovers)"

# Many large files (incompressible, 225 MB in all; under Wine the copy and extraction of one
# take a few milliseconds): the install page shown while they are copied, Cancel confirmed
# during a copy. A click that comes while a file is extracted is handled when the next file's
# copy begins, so the files give the driver time for its click (each of its steps lets the
# window settle for 200 ms) before the last copy ends; nothing else comes in between. Without
# Rollback (the sample sets it) the files installed before stay, complete; the one being
# copied, and those after it, are not there.
zx_case "Cancel confirmed during the copy of a large file"
zx_set_dpi 96
wiz_big_project big "$project" 150
sed -i 's/^Rollback=1/Rollback=0/' big/setup.ini
grep -q '^Rollback=0' big/setup.ini || zx_fail "the sample's script sets no Rollback=1 to turn off"
"$ZX_MKPACKAGE" big -o big-setup.exe --stub "$ZX_SETUP" >big-build.log 2>&1 || zx_fail "mkpackage: $(cat big-build.log)"
zx_clear_temp
rm -rf "$folder"
mapfile -d '' steps < <(wiz_to_ready "$(zx_winpath "$ZX_OUT_DIR/pages-96")" 'C:\WizardTest')
zx_run big.log --answer "&Yes" --window TForm1 "${steps[@]}" --do "click #$wiz_next" --do "wait #150 visible" \
  --do "click #$wiz_cancel" -- big-setup.exe
zx_expect_eq "exit code" 5 "$(zx_exit big.log)"
zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
installed=0
for i in $(seq 1 150); do
  [ -e "$folder/big$i.bin" ] || continue
  installed=$((installed + 1))
  [ "$(zx_size "$folder/big$i.bin")" = 1500000 ] || zx_fail "a partial big$i.bin is left ($(zx_size "$folder/big$i.bin") bytes)"
done
[ "$installed" -lt 150 ] || zx_fail "every large file was installed: the cancel came after the copies"
zx_expect_eq "work folders" "" "$(zx_leftovers)"
# What the run made before the cancel is in the log beside it (the builder packed the
# uninstaller first), and the uninstaller removes it all.
log="$folder/Uninstall.ini"
if [ -f "$log" ]; then
  while IFS= read -r file; do
    win="C:\\WizardTest${file#"$folder"}"
    win=${win//\//\\}
    grep -qiF "=$win"$'\r' "$log" || zx_fail "not in the log: $win"
  done < <(find "$folder" -type f ! -name Uninstall.ini)
  zx_run big-uninstall.log -- "$folder/Uninstall.exe" /s
  zx_expect_eq "uninstaller's exit code" 0 "$(zx_exit big-uninstall.log)"
  "$ZX_WINESERVER" -w
  [ -d "$folder" ] && zx_fail "left after the uninstallation: $(find "$folder" | head -5)"
else
  zx_fail "no Uninstall.ini in the installation folder after the cancel"
fi
zx_finish
