#!/usr/bin/env bash
# The window API on the real Win32 layer: zxwindow (tests/win/window) makes a window of every
# kind of control; the driver clicks, types and reads it back at 96 and at 144 dpi. Checks the
# positions of the table at 96 dpi and their scaling at 144, transparent labels over a picture,
# white check boxes and option groups, the pictures stretched to their place, visible and
# enabled states, the focus, rich text loaded (and a missing file leaving it as it was), and
# the events coming back in order, Enter and a swallowed key among them.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
cd "$ZX_OUT_DIR" || exit 1
program=$ZX_WINDOWS_BUILD_DIR/zxwindow.exe
[ -f "$program" ] || { echo "missing $program" >&2; exit 1; }
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b Licence} text of the test.\\par Second paragraph.}' >text.rtf
trap 'zx_set_dpi 96' EXIT

# walk DPI: the same user at the given DPI; the driver's lines in run-DPI.log, the events in
# events-DPI.txt, the screenshots page1..3-DPI.png.
walk() {
  local dpi=$1 out
  out=$(zx_winpath "$ZX_OUT_DIR")
  zx_set_dpi "$dpi"
  zx_run "run-$dpi.log" --window TForm1 \
    --do "wait '&Next >' focused" --do dump --do "shot $out\\page1-$dpi.bmp" \
    --do "pixel 100 300" --do "pixel 450 300" --do "pixel 480 130" --do "pixel 480 192" --do "pixel 480 265" \
    --do "click '&Launch the program'" --do "click 'No, later.'" --do "click '&Next >'" --do "wait #111 visible" \
    --do "type #115 D:\\Apps*" --do "wait #115 text=D:\\Apps" --do dump --do "shot $out\\page2-$dpi.bmp" \
    --do "click 'B&rowse...'" --do "wait #115 disabled" --do "wait #113 text=Browse was clicked." \
    --do "choose #118 2" --do "click 'B&rowse...'" --do "wait #115 enabled" --do "enter #115" \
    --do "wait #119 visible" --do "choose #123 1" --do "shot $out\\page3-$dpi.bmp" --do dump \
    --do close --do "click '&Cancel'" \
    -- "$program" "$out\\events-$dpi.txt" "$out\\text.rtf"
  zx_expect_eq "exit code at $dpi dpi" 0 "$(zx_exit "run-$dpi.log")"
  zx_expect_eq "driver status at $dpi dpi" 0 "$ZX_DRIVER_STATUS"
  for page in 1 2 3; do zx_png "page$page-$dpi.bmp"; done
  tr -d '\r' <"events-$dpi.txt" >events.txt
  zx_expect_eq "events at $dpi dpi" "$(cat <<'END'
page 1
activate
click 4 checked=1
click 5 selection=1
click 27
page 2
key 15 68
change 15 text=D
key 15 58
change 15 text=D:
key 15 92
change 15 text=D:\
key 15 65
change 15 text=D:\A
key 15 112
change 15 text=D:\Ap
key 15 112
change 15 text=D:\App
key 15 115
change 15 text=D:\Apps
key 15 42
click 16
change 18 text=Games\Tool
click 16
key 15 13
click 27
rich loaded=1 missing=0
page 3
change 23 text=French selection=1
close query 1
click 28
close query 2
closed
END
)" "$(cat events.txt)"
}

zx_case "96 dpi: the table's positions, pictures, backgrounds, states and events"
walk 96
# The first dump (page 1), the second (page 2), the third (page 3).
csplit -s -z -f dump- run-96.log '/^window caption=/' '{*}'
zx_expect_lines dump-00 \
  'window caption="Window test" client=500,362 dpi=96' \
  'control 100 ZXPanel 0,0,500,314 visible=1 enabled=1 checked=- ""' \
  'control 102 Static 178,18,308,55 visible=1 enabled=1 checked=- "Welcome to the window test, a title long enough to wrap"' \
  'control 104 Button 178,184,308,17 visible=1 enabled=1 checked=0 "&Launch the program"' \
  'control 105 ZXPanel 178,210,308,73 visible=1 enabled=1 checked=- "Restart the computer"' \
  'control 105 Button 186,224,298,27 visible=1 enabled=1 checked=1 "Yes, restart now."' \
  'control 127 Button 331,328,75,23 visible=1 enabled=1 checked=0 "&Next >"' \
  'control 128 Button 415,328,75,23 visible=1 enabled=1 checked=0 "&Cancel"' \
  'focus 127'
# Hidden controls are not shown (they are made when first shown).
for id in 126 106; do
  if grep -q "^control $id .* visible=1" dump-00; then zx_fail "control $id is shown on page 1"; fi
done
# The order of the windows is the Tab key's, also for Back, made only when page 2 first shows it.
zx_expect_eq "the frame's buttons in the order of the windows on page 2" "126 127 128" \
  "$(grep -oE '^control 12[678] ' dump-01 | awk '{printf "%s%s", sep, $2; sep=" "}')"
zx_expect_lines dump-01 \
  'control 100 ZXPanel 0,0,500,314 visible=0 enabled=1 checked=- ""' \
  'control 104 Button 178,184,308,17 visible=0 enabled=1 checked=1 "&Launch the program"' \
  'control 105 Button 186,251,298,27 visible=0 enabled=1 checked=1 "No, later."' \
  'control 126 Button 256,328,75,23 visible=1 enabled=1 checked=0 "< &Back"' \
  'control 111 ZXPanel 0,65,500,240 visible=1 enabled=1 checked=- ""' \
  'control 114 ZXPanel 40,161,420,63 visible=1 enabled=1 checked=- "Destination folder"' \
  'control 115 Edit 55,185,304,21 visible=1 enabled=1 checked=- "D:\\Apps"' \
  'control 116 Button 371,184,75,23 visible=1 enabled=1 checked=0 "B&rowse..."' \
  'control 113 Static 96,75,361,39 visible=1 enabled=1 checked=- "Setup will install the test in the folder shown below."' \
  'control 109 Static 24,10,409,13 visible=1 enabled=1 checked=- "Select Application Folder"' \
  'focus 115'
zx_expect_lines dump-02 \
  'control 127 Button 331,328,75,23 visible=1 enabled=0 checked=0 "&Next >"' \
  'control 113 Static 96,75,361,39 visible=0 enabled=1 checked=- "Browse was clicked."' \
  'control 118 ComboBox 96,241,364,21 visible=0 enabled=1 checked=- "Games\\Tool"' \
  'control 120 Edit 40,73,420,60 visible=1 enabled=1 checked=- "Destination directory:\r\n\tC:\\Program Files\\Tool\r\n\r\nStart Menu folder:\r\n\tTool"' \
  'control 121 RichEdit20A 40,137,420,100 visible=1 enabled=1 checked=- "Licence text of the test.\r\nSecond paragraph."' \
  'control 122 msctls_progress32 40,245,420,17 visible=1 enabled=1 checked=- ""' \
  'control 123 ComboBox 40,270,200,21 visible=1 enabled=1 checked=- "French"' \
  'control 124 ListBox 260,270,200,30 visible=1 enabled=1 checked=- ""'
# The picture (left half 0080C0, right half C0E0FF) stretched over Panel1; the label shows it
# through; the check box and the option group are white over it.
zx_expect_lines run-96.log 'pixel 100 300 0080C0' 'pixel 450 300 C0E0FF' 'pixel 480 130 C0E0FF' \
  'pixel 480 192 FFFFFF' 'pixel 480 265 FFFFFF'

zx_case "144 dpi: everything scaled by 1.5, fonts and pictures with it"
walk 144
csplit -s -z -f dump144- run-144.log '/^window caption=/' '{*}'
zx_expect_lines dump144-00 \
  'window caption="Window test" client=750,543 dpi=144' \
  'control 102 Static 267,27,462,83 visible=1 enabled=1 checked=- "Welcome to the window test, a title long enough to wrap"' \
  'control 127 Button 497,492,112,35 visible=1 enabled=1 checked=0 "&Next >"' \
  'focus 127'
zx_expect_lines dump144-01 'control 115 Edit 83,278,456,32 visible=1 enabled=1 checked=- "D:\\Apps"'
# The picture's halves now meet at 375; the points read at 96 dpi lie elsewhere on the page.
zx_expect_lines run-144.log 'pixel 100 300 0080C0' 'pixel 450 300 FFFFFF' 'pixel 480 130 C0E0FF'

zx_finish
