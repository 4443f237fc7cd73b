#!/usr/bin/env bash
# A package whose second file's cabinet is a part of a multi-part set, under Wine against the
# real cabinet.dll: the first part (its file goes on in a next cabinet, which FDI would ask
# for) or the last one (its file begun in a previous cabinet). The setup never crashes: the
# package check finds the part of a set before anything is written, "The setup file is
# corrupted." and exit code 1; no work folder is left and nothing is written, not even the first
# file. (Without an uninstall log, so that no registration stays in the shared prefix.)
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_begin
export TZ=UTC

folder="$WINEPREFIX/drive_c/Multipart Test"
win_folder='C:\Multipart Test'

mkdir -p payload
printf 'a\r\n' >payload/a.txt
# Several 32 KiB data blocks, so that the first part keeps only the first of them.
head -c 100000 /dev/urandom >payload/b.txt
zx_file_cab a.cab payload/a.txt
zx_file_cab b.cab payload/b.txt

# part_of_set IN OUT FLAGS: the single-file, single-folder cabinet IN as one part of a set, as
# a writer that spans makes it: FLAGS 2 (a next cabinet follows: the file goes on there, the
# second data block is split, its first half kept with an unpacked size of 0, which makes FDI
# ask for the next cabinet) or 1 (a previous one precedes: the file began there). The names of
# the other parts follow the header; every offset is set anew.
part_of_set() {
  python3 - "$@" <<'EOF'
import struct, sys
cab = open(sys.argv[1], 'rb').read()
flags = int(sys.argv[3])
files = struct.unpack_from('<I', cab, 16)[0]
data, blocks = struct.unpack_from('<IH', cab, 36)
record = bytearray(cab[files:data])
if flags & 2:
    second = data + 8 + struct.unpack_from('<H', cab, data + 4)[0]
    half = struct.unpack_from('<H', cab, second + 4)[0] // 2
    cab = cab[:second] + struct.pack('<IHH', 0, half, 0) + cab[second + 8:second + 8 + half]
    blocks = 2
struct.pack_into('<H', record, 8, 0xFFFE if flags & 2 else 0xFFFD)
names = (b'prev.cab\0disk\0' if flags & 1 else b'') + (b'next.cab\0disk\0' if flags & 2 else b'')
folder = bytearray(cab[36:44])
head = bytearray(cab[:36])
new_files = 36 + len(names) + 8
new_data = new_files + len(record)
struct.pack_into('<IH', folder, 0, new_data, blocks)
out = head + names + folder + record + cab[data:]
struct.pack_into('<I', out, 8, len(out))
struct.pack_into('<I', out, 16, new_files)
struct.pack_into('<H', out, 30, flags)
open(sys.argv[2], 'wb').write(out)
EOF
}
part_of_set b.cab first-part.cab 2 || exit 1
part_of_set b.cab last-part.cab 1 || exit 1

# make_setup CABINET: a.txt and its cabinet, then b.txt with CABINET as its cabinet.
make_setup() {
  rm -rf config && mkdir config
  {
    printf '[Setup]\r\nAppName=Multipart Test\r\nAppVersion=1.0\r\nSilentInstall=1\r\n'
    printf 'InstallationPath=%s\r\nFilesCount=2\r\n[Files]\r\n' "$win_folder"
    printf '0=<InstallDir>\\a.txt?%s?Overwrite?Yes\r\n' "$(zx_size a.cab)"
    printf '1=<InstallDir>\\b.txt?%s?Overwrite?Yes\r\n' "$(zx_size "$1")"
  } >config/setup.ini
  cat a.cab "$1" >files.bin
  zx_setup setup.exe config files.bin
}

for row in "the first part of a set;first-part.cab" "the last part of a set;last-part.cab"; do
  IFS=';' read -r name cabinet <<<"$row"
  zx_case "$name"
  zx_clear_temp
  rm -rf "$folder"
  make_setup "$cabinet" || { zx_fail "could not make the setup"; continue; }
  before=$(find "$WINEPREFIX/drive_c" -path '*/Temp' -prune -o -newer setup.exe -type f -print | sort)
  zx_run run.log -- setup.exe
  zx_expect_eq "exit code" 1 "$(zx_exit run.log)"
  zx_expect_eq "box" "$ZX_CORRUPTED_BOX" "$(zx_boxes run.log)"
  zx_expect_no_workdir
  [ -e "$folder" ] && zx_fail "the installation folder was made"
  # Nothing of the prefix was written (Wine's own registry files aside).
  written=$(find "$WINEPREFIX/drive_c" -path '*/Temp' -prune -o -newer setup.exe -type f -print | sort)
  zx_expect_eq "files written" "$before" "$written"
done
rm -rf "$folder"

zx_finish
