#!/usr/bin/env bash
# The wizard of the sample package under Wine, driven like a user at 96 and 144 dpi: every page
# with Next, the licence ticked, a folder typed, Back, Cancel declined and then confirmed (exit
# code 3, nothing installed, no work folder); then a run to Finish (exit code 0, the files in
# the typed folder). Checks what each page shows and saves a screenshot of every page
# (pages-DPI/NN-NAME.png).
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_require_setup
ZX_MKPACKAGE=${ZX_MKPACKAGE:-$(realpath -m "$ZX_OUT_DIR/../../mkpackage")}
project=$ZX_WINDOWS_BUILD_DIR/examples/sample/project
[ -f "$ZX_MKPACKAGE" ] || { echo "missing $ZX_MKPACKAGE" >&2; exit 1; }
[ -d "$project" ] || { echo "missing $project" >&2; exit 1; }
cd "$ZX_OUT_DIR" || exit 1
trap 'zx_set_dpi 96' EXIT
"$ZX_MKPACKAGE" "$project" -o wren-setup.exe --stub "$ZX_SETUP" >build.log 2>&1 || { cat build.log; exit 1; }

folder="$WINEPREFIX/drive_c/WizardTest"
# Control ids (100 + the row of the control table): the pages' panels and the controls used.
panel1=100 p1=115 p2=120 p3=123 p4=131 p5=140 p6=147 edit1=136 accept=119 nogroup=144
back=155 next=156 cancel=157 launch=105 readme=106

# shot DIR NAME: the steps that save a screenshot of the page as DIR/NAME.bmp and dump it.
shot() {
  printf -- '--do\0shot %s\\%s.bmp\0--do\0dump\0' "$(zx_winpath "$ZX_OUT_DIR/$1")" "$2"
}

# The pages up to the ready page, the same in both runs.
to_ready() {
  local d=$1
  local -a s=()
  s+=(--do "wait #$next focused")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 01-language)
  s+=(--do "click #$next" --do "wait #$back visible")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 02-welcome)
  s+=(--do "click #$next" --do "wait #$p1 visible" --do "wait #$next disabled")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 03-licence)
  s+=(--do "click #$accept" --do "wait #$next enabled" --do "click #$next" --do "wait #$p2 visible")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 04-readme)
  s+=(--do "click #$next" --do "wait #$p3 visible")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 05-user)
  s+=(--do "click #$next" --do "wait #$p4 visible" --do "type #$edit1 C:\\WizardTest")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 06-destination)
  s+=(--do "enter #$edit1" --do "wait #$p5 visible")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 07-group)
  s+=(--do "click #$back" --do "wait #$p4 visible" --do "wait #$edit1 text=C:\\WizardTest")
  s+=(--do "click #$next" --do "wait #$p5 visible" --do "click #$next" --do "wait #$p6 visible")
  mapfile -d '' -O ${#s[@]} s < <(shot "$d" 08-ready)
  printf '%s\0' "${s[@]}"
}

walk() {
  local dpi=$1 d=pages-$1
  mkdir -p "$d"
  zx_set_dpi "$dpi"
  zx_case "$dpi dpi: every page, Back, Cancel declined and confirmed"
  zx_clear_temp
  rm -rf "$folder"
  local -a steps=()
  mapfile -d '' steps < <(to_ready "$d")
  zx_run "cancel-$dpi.log" --answer "&No" --answer "&Yes" --window TForm1 "${steps[@]}" \
    --do "click #$cancel" --do "wait #$p6 visible" --do "click #$cancel" -- wren-setup.exe
  zx_expect_eq "exit code" 3 "$(zx_exit "cancel-$dpi.log")"
  zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
  zx_expect_eq "boxes" 2 "$(zx_boxes "cancel-$dpi.log" | grep -c 'text="Are you sure you want to abort the installation?"')"
  [ ! -e "$folder" ] || zx_fail "the installation folder exists after a cancel"
  zx_expect_eq "work folders" "" "$(zx_leftovers)"

  zx_case "$dpi dpi: a run to Finish"
  zx_clear_temp
  mapfile -d '' steps < <(to_ready "$d")
  zx_run "finish-$dpi.log" --window TForm1 "${steps[@]}" --do "click #$next" --do "wait #$panel1 visible" \
    --do "wait #$launch checked" --do "click #$launch" \
    --do "shot $(zx_winpath "$ZX_OUT_DIR/$d")\\09-finish.bmp" --do dump --do "click #$next" -- wren-setup.exe
  zx_expect_eq "exit code" 0 "$(zx_exit "finish-$dpi.log")"
  zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
  [ -f "$folder/wrennotes.exe" ] || zx_fail "wrennotes.exe is not in the typed folder"
  [ -f "$folder/Help/readme.txt" ] || zx_fail "Help\\readme.txt is not in the typed folder"
  zx_expect_eq "work folders" "" "$(zx_leftovers)"
  for bmp in "$d"/*.bmp; do zx_png "$bmp"; done
}

walk 96
# What the pages show at 96 dpi: the positions of the table, captions, states.
log=cancel-96.log
zx_expect_lines "$log" \
  'window caption="Setup - Wren Notes 1.0" client=500,362 dpi=96' \
  'control 104 ComboBox 178,102,308,21 visible=1 enabled=1 checked=- "English"' \
  'control 155 Button 256,328,75,23 visible=0 enabled=1 checked=0 "< &Back"' \
  'control 155 Button 256,328,75,23 visible=1 enabled=1 checked=0 "< &Back"' \
  'control 157 Button 415,328,75,23 visible=1 enabled=1 checked=0 "Cancel"' \
  'control 136 Edit 55,185,304,21 visible=1 enabled=1 checked=- "C:\\WizardTest"' \
  'control 135 ZXPanel 40,161,420,63 visible=1 enabled=1 checked=- "Destination folder"'
grep -q '^control 117 RichEdit20A 40,113,420,161 visible=1 enabled=1 checked=- ".\+' "$log" ||
  zx_fail "the licence viewer is empty"
grep -q '^control 149 Edit 40,113,420,185 visible=1 .*WizardTest' "$log" || zx_fail "the ready memo lacks the folder"
walk 144
zx_finish
