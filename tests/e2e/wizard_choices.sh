#!/usr/bin/env bash
# The wizard's choices under Wine, driven like a user at 96 and 144 dpi. A package with only
# the built-in Russian.lng and no DefaultLanguage starts in Russian; DefaultLanguage=english
# with English.lng and Russian.lng starts in English, DefaultLanguage=russian in Russian. On
# the user page a typed name replaces the registered owner and is still there after Next and
# Back; with ProgramGroup empty, ticking "Don't create a Program Group" and Next reaches the
# ready page, which names no group, and Back finds the box still ticked; a group typed then
# stays, greyed, while the box is ticked and is there when it is unticked. Screenshots of the
# pages (pages-DPI/NAME.png).
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
source "$ZX_LIB_DIR/wizard-walk.sh"
zx_begin
languages=$ZX_LIB_DIR/../../tools/resources/languages
wiz_group=143 wiz_no_group=144 wiz_memo=149
nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
trap 'zx_set_dpi 96; "$ZX_WINE" reg add "$nt" /v RegisteredOwner /d "" /f >/dev/null 2>&1' EXIT

# make_setup OUT SETUP LANGUAGE...: a setup of no files: [Setup] AppName=Wren, AppVersion=2.5,
# SilentInstall=0 and the lines SETUP; the built-in language files named.
make_setup() {
  local out=$1 setup=$2 language
  shift 2
  rm -rf config && mkdir config
  printf '[Setup]\r\nAppName=Wren\r\nAppVersion=2.5\r\nSilentInstall=0\r\nInstallationPath=C:\\Wren\r\n%s' \
    "$setup" >config/setup.ini
  for language in "$@"; do cp "$languages/$language.lng" config/; done
  zx_bmp config/zxwizard.bmp 500 314
  zx_bmp config/zxheader.bmp 498 55
  zx_cab config.cab config && zx_package "$out" --layout trailer --cab config.cab
}

# lang_text LANGUAGE SECTION KEY: a text of a built-in language file, its bytes as the file
# holds them, with <AppName> and <AppVersion> put in.
lang_text() {
  zx_section "$languages/$1.lng" "$2" | sed -n "s/^$3=//p" | sed 's/<AppName>/Wren/g; s/<AppVersion>/2.5/g'
}

# first_caption LOG, first_text LOG ID: the window's caption and a control's text in the first dump.
first_caption() { sed -n 's/^window caption="\(.*\)" client=.*/\1/p' "$1" | head -1; }
first_text() { grep -a "^control $2 " "$1" | head -1 | sed 's/.* checked=[-01] "\(.*\)"$/\1/'; }

# steps NAME STEP...: the driver options for STEPs, with "shot NAME" and "dump" where a STEP is
# "@NAME"; left in the array `run`.
steps() {
  run=()
  local step
  for step in "$@"; do
    if [ "${step:0:1}" = @ ]; then
      mapfile -d '' -O ${#run[@]} run < <(wiz_shot "$shots" "${step:1}")
    else
      run+=(--do "$step")
    fi
  done
}

make_setup russian.exe $'DialogWelcome=1\r\n' Russian || exit 1
make_setup english.exe $'DefaultLanguage=english\r\nDialogWelcome=1\r\n' English Russian || exit 1
make_setup lower-russian.exe $'DefaultLanguage=russian\r\nDialogWelcome=1\r\n' English Russian || exit 1
make_setup choices.exe \
  $'DialogUserInfo=1\r\nInfoUserName=1\r\nInfoCompany=1\r\nDialogProgramGroup=1\r\nDialogReady=1\r\nProgramGroup=\r\n' \
  English || exit 1
"$ZX_WINE" reg add "$nt" /v RegisteredOwner /d "Ada Lovelace" /f >/dev/null

for dpi in 96 144; do
  zx_set_dpi "$dpi"
  mkdir -p "pages-$dpi"
  shots=$(zx_winpath "$ZX_OUT_DIR/pages-$dpi")

  zx_case "$dpi dpi: only Russian.lng and no DefaultLanguage: the window and its question in Russian"
  zx_clear_temp
  steps "wait #$wiz_next focused" @russian-welcome "click #$wiz_cancel"
  zx_run "russian-$dpi.log" --answer "&Yes" --window TForm1 "${run[@]}" -- russian.exe
  zx_expect_eq "exit code" 3 "$(zx_exit "russian-$dpi.log")"
  zx_expect_eq "window caption" "$(lang_text Russian Title 0)" "$(first_caption "russian-$dpi.log")"
  # The only page before the installation: Next reads Install.
  zx_expect_eq "Next" "$(lang_text Russian Buttons 3)" "$(first_text "russian-$dpi.log" "$wiz_next")"
  zx_expect_eq "Cancel" "$(lang_text Russian Buttons 2)" "$(first_text "russian-$dpi.log" "$wiz_cancel")"
  zx_expect_eq "welcome title" "$(lang_text Russian Welcome 0)" "$(first_text "russian-$dpi.log" 102)"
  zx_expect_eq "the cancel question" "$(lang_text Russian Messages 1)" \
    "$(zx_boxes "russian-$dpi.log" | sed -n 's/.* text="\(.*\)" icon=.*/\1/p')"
  zx_expect_no_workdir

  zx_case "$dpi dpi: DefaultLanguage=english chooses English.lng"
  zx_clear_temp
  steps "wait #$wiz_next focused" @english-language "click #$wiz_cancel"
  zx_run "english-$dpi.log" --answer "&Yes" --window TForm1 "${run[@]}" -- english.exe
  zx_expect_eq "exit code" 3 "$(zx_exit "english-$dpi.log")"
  zx_expect_eq "the language list" English "$(first_text "english-$dpi.log" "$wiz_language")"
  zx_expect_eq "window caption" "Setup - Wren 2.5" "$(first_caption "english-$dpi.log")"
  zx_expect_eq "Next" "&Next >" "$(first_text "english-$dpi.log" "$wiz_next")"
  zx_expect_eq "the language page's title" "$(lang_text English Language 0)" "$(first_text "english-$dpi.log" 102)"

  # English is also the first of the list: the case of the name is shown with Russian.
  zx_case "$dpi dpi: DefaultLanguage=russian chooses Russian.lng"
  zx_clear_temp
  steps "wait #$wiz_next focused" "@russian-language" "click #$wiz_cancel"
  zx_run "lower-russian-$dpi.log" --answer "&Yes" --window TForm1 "${run[@]}" -- lower-russian.exe
  zx_expect_eq "exit code" 3 "$(zx_exit "lower-russian-$dpi.log")"
  zx_expect_eq "the language list" Russian "$(first_text "lower-russian-$dpi.log" "$wiz_language")"
  zx_expect_eq "window caption" "$(lang_text Russian Title 0)" "$(first_caption "lower-russian-$dpi.log")"

  zx_case "$dpi dpi: a typed name stays after Next and Back; no program group needs no group text"
  zx_clear_temp
  steps "wait #$wiz_user focused" @user-first "type #$wiz_user Grace Hopper" @user \
    "click #$wiz_next" "wait #$wiz_p5 visible" "click #$wiz_no_group" "wait #$wiz_group disabled" @group \
    "click #$wiz_next" "wait #$wiz_p6 visible" @ready \
    "click #$wiz_back" "wait #$wiz_p5 visible" "wait #$wiz_no_group checked" "wait #$wiz_group disabled" \
    "click #$wiz_no_group" "wait #$wiz_group enabled" "type #$wiz_group Wren Tools" \
    "click #$wiz_no_group" "wait #$wiz_group disabled" "wait #$wiz_group text=Wren Tools" @group-typed \
    "click #$wiz_no_group" "wait #$wiz_group enabled" "wait #$wiz_group text=Wren Tools" \
    "click #$wiz_back" "wait #$wiz_p3 visible" "wait #$wiz_user text=Grace Hopper" @user-again \
    "click #$wiz_cancel"
  zx_run "choices-$dpi.log" --answer "&Yes" --window TForm1 "${run[@]}" -- choices.exe
  zx_expect_eq "exit code" 3 "$(zx_exit "choices-$dpi.log")"
  zx_expect_eq "driver status" 0 "$ZX_DRIVER_STATUS"
  zx_expect_eq "boxes" 'text="Are you sure you want to abort the installation?"' \
    "$(zx_boxes "choices-$dpi.log" | grep -o 'text="[^"]*"')"
  zx_expect_eq "the name field at first" "Ada Lovelace" "$(awk '/^window caption=/{n++} n==1' "choices-$dpi.log" |
    grep "^control $wiz_user " | sed 's/.* checked=[-01] "\(.*\)"$/\1/')"
  memo=$(awk '/^window caption=/{n++} n==4' "choices-$dpi.log" | grep "^control $wiz_memo ")
  [[ "$memo" == *'Destination directory:'* ]] || zx_fail "the ready page lacks its summary: $memo"
  [[ "$memo" != *'Start Menu folder:'* ]] || zx_fail "the ready page names a group: $memo"
  zx_expect_eq "the name field after Back" "Grace Hopper" "$(awk '/^window caption=/{n++} n==6' "choices-$dpi.log" |
    grep "^control $wiz_user " | sed 's/.* checked=[-01] "\(.*\)"$/\1/')"
  zx_expect_no_workdir

  for bmp in "pages-$dpi"/*.bmp; do zx_png "$bmp"; done
done
zx_finish
