# The driver's steps that walk the sample's wizard like a user, for the Wine test of the
# wizard (tests/e2e/wizard.sh) and the demo (scripts/demo.sh --wizard). Sourced.

# Control ids: 100 + the row of the control table (src/form/control_table.h).
wiz_panel1=100 wiz_p1=115 wiz_p2=120 wiz_p3=123 wiz_p4=131 wiz_p5=140 wiz_p6=147 wiz_edit1=136
wiz_accept=119 wiz_back=155 wiz_next=156 wiz_cancel=157 wiz_launch=105 wiz_language=104
wiz_user=126 wiz_company=128 wiz_browse=137

# wiz_language_index NAME: the place of a built-in language in the list (sorted by name).
wiz_language_index() {
  local names=(English French German Italian Polish "Portuguese (Brazil)" Russian Spanish) i
  for i in "${!names[@]}"; do [ "${names[$i]}" = "$1" ] && echo "$i" && return; done
  echo "wiz_language_index: no language $1" >&2
  return 1
}

# wiz_shot DIR NAME: the steps that save the page as DIR\NAME.bmp (DIR a Windows path) and dump
# the window; NUL-separated.
wiz_shot() { printf -- '--do\0shot %s\\%s.bmp\0--do\0dump\0' "$1" "$2"; }

# wiz_to_ready DIR [FOLDER [LANGUAGE]]: from the language page to the ready page, a screenshot
# of each page in DIR; LANGUAGE (its name in the list) chosen on the first page; the licence
# ticked; FOLDER (no blanks) typed as the installation folder and confirmed with Enter; Back
# from the group page and Next again. NUL-separated.
wiz_to_ready() {
  local dir=$1 folder=${2:-} language=${3:-}
  printf -- '--do\0wait #%s focused\0' "$wiz_next"
  [ -z "$language" ] || printf -- '--do\0choose #%s %s\0--do\0wait #%s text=%s\0' \
    "$wiz_language" "$(wiz_language_index "$language")" "$wiz_language" "$language"
  wiz_shot "$dir" 01-language
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_back"
  wiz_shot "$dir" 02-welcome
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0--do\0wait #%s disabled\0' "$wiz_next" "$wiz_p1" "$wiz_next"
  wiz_shot "$dir" 03-licence
  printf -- '--do\0click #%s\0--do\0wait #%s enabled\0' "$wiz_accept" "$wiz_next"
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_p2"
  wiz_shot "$dir" 04-readme
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_p3"
  wiz_shot "$dir" 05-user
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_p4"
  [ -z "$folder" ] || printf -- '--do\0type #%s %s\0' "$wiz_edit1" "$folder"
  wiz_shot "$dir" 06-destination
  printf -- '--do\0enter #%s\0--do\0wait #%s visible\0' "$wiz_edit1" "$wiz_p5"
  wiz_shot "$dir" 07-group
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_back" "$wiz_p4"
  [ -z "$folder" ] || printf -- '--do\0wait #%s text=%s\0' "$wiz_edit1" "$folder"
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_p5"
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_p6"
  wiz_shot "$dir" 08-ready
}

# wiz_to_end DIR: Install, then on the finish page Launch unticked, a screenshot, and Finish.
wiz_to_end() {
  printf -- '--do\0click #%s\0--do\0wait #%s visible\0' "$wiz_next" "$wiz_panel1"
  printf -- '--do\0wait #%s checked\0--do\0click #%s\0' "$wiz_launch" "$wiz_launch"
  wiz_shot "$1" 09-finish
  printf -- '--do\0click #%s\0' "$wiz_next"
}

# wiz_big_project DIR PROJECT COUNT: PROJECT (the sample's) copied into DIR, with COUNT large
# files (incompressible, 1.5 MB each: bigN.bin from big1.bin) installed into the installation
# folder after the project's own files.
wiz_big_project() {
  local dir=$1 count=$3 entries="" last i
  cp -r "$2" "$dir" && chmod -R u+w "$dir"
  last=$(sed -n 's/^\([0-9]*\)=<MyDocuments>.*/\1/p' "$dir/setup.ini")  # the sample's last [Files] key
  for i in $(seq 1 "$count"); do
    head -c 1500000 /dev/urandom >"$dir/big$i.bin"
    entries+="\\r\\n$((last + i))=<InstallDir>\\\\big$i.bin?big$i.bin?Overwrite?Yes"
  done
  sed -i "s/^\($last=<MyDocuments>.*\)\$/\1$entries/" "$dir/setup.ini"
}
