#!/usr/bin/env bash
# The preview of the sample's setup lists exactly what the Windows build does with it under
# Wine: the same setup.exe previewed on a machine described by the prefix's own folders, then
# installed silently; the files and folders, registry values (every value of each key the
# preview names), INI values, shortcuts (read back with lnkinfo) and the uninstall log of the
# installation are compared with the preview's JSON, both ways where the installation's own
# folder and keys are concerned.
source "$(dirname "${BASH_SOURCE[0]}")/../wine/lib.sh"
zx_require_setup
export LC_ALL=C
command -v lnkinfo >/dev/null || { echo "lnkinfo is missing (Debian's liblnk-utils)" >&2; exit 1; }
zx_require_builder
sample=$ZX_WINDOWS_BUILD_DIR/examples/sample/project
probe=$ZX_WINDOWS_BUILD_DIR/zxplaceholders.exe
cd "$ZX_OUT_DIR" || exit 1

zx_case "the sample packed"
"$ZX_MKPACKAGE" "$sample" -o sample-setup.exe --stub "$ZX_SETUP" --uninstaller "$ZX_WINDOWS_BUILD_DIR/Uninstall.exe" \
  --strict >build.log 2>&1 || { cat build.log; zx_fail "mkpackage failed"; zx_finish; }

# remove_sample: nothing of Wren Notes in the prefix, before the test and after it (other tests
# install the sample too, and would find this installation an earlier one).
remove_sample() {
  local key folder
  for key in 'HKCU\Software\Wren Works' 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wren Notes' \
    'HKCR\.wrn' 'HKCR\wrnfile'; do
    "$ZX_WINE" reg delete "$key" /f >/dev/null 2>&1
  done
  local shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
  for folder in "$(zx_reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)\\Wren Notes" \
    "$(zx_reg_value "$shell_folders" Personal)\\Wren Notes" "$(zx_reg_value "$shell_folders" Programs)\\Wren Notes" \
    "$(zx_reg_value "$shell_folders" Desktop)\\Wren Notes.lnk"; do
    folder=$("$ZX_WINE" winepath -u "$folder" 2>/dev/null | tr -d '\r')
    [ -z "$folder" ] || rm -rf "$folder"
  done
}
remove_sample

zx_case "the preview on a machine with the prefix's folders"
cp "$probe" probe.exe
"$ZX_WINE" probe.exe | tr -d '\r' >places.txt || zx_fail "the probe failed"
{
  printf '[Machine]\r\nWindows=7\r\n[Places]\r\n'
  for name in ProgramFiles CommonFiles WindowsDir SystemDir TempDir FontsDir MyDocuments SentTo Favorites \
    CommonFavorites Templates AppData LocalSettings Desktop StartMenu ProgramsMenu StartUp CommonDesktop \
    CommonStartMenu CommonProgramsMenu CommonStartUp LocalAppData CommonAppData CommonMyDocuments CommonTemplates; do
    value=$(grep -a "^<$name>=" places.txt | head -1 | cut -d= -f2-)
    [ -z "$value" ] || printf '%s=%s\r\n' "$name" "$value"
  done
} >machine.ini
"$ZX_MKPACKAGE" --preview sample-setup.exe --json --machine machine.ini >preview.json 2>preview.err
zx_expect_eq "the preview's exit code" 0 $?
python3 -c 'import json,sys; json.load(open("preview.json"))' || { zx_fail "the preview's JSON does not parse"; zx_finish; }

zx_case "the installation under Wine"
zx_clear_temp
zx_run run.log -- sample-setup.exe /s
zx_expect_clean run.log

zx_case "the installation is what the preview listed"
export ZX_WINE
python3 - preview.json <<'PY' >compare.txt
import json, os, re, subprocess, sys

preview = json.load(open(sys.argv[1]))
wine = os.environ["ZX_WINE"]
failures = []

def fail(what):
    failures.append(what)

def unix(path):
    out = subprocess.run([wine, "winepath", "-u", path], capture_output=True, text=True, errors="replace")
    return out.stdout.strip()

def reg_values(key):
    out = subprocess.run([wine, "reg", "query", key], capture_output=True, text=True, errors="replace")
    values = {}
    for line in out.stdout.replace("\r", "").split("\n"):
        m = re.match(r"^    (.*?)    (REG_\w+)    ?(.*)$", line)
        if not m:
            continue
        name = "" if m.group(1) == "(Default)" else m.group(1)
        kind = {"REG_SZ": "STRING", "REG_EXPAND_SZ": "EXPAND", "REG_DWORD": "DWORD", "REG_BINARY": "BINARY"}.get(m.group(2), m.group(2))
        data = m.group(3)
        if kind == "DWORD":
            data = str(int(data, 16))
        values[name.lower()] = (kind, data)
    return values

# Files: every packaged file landed with its size; nothing in the installation folder that the
# preview does not list.
install_dir = preview["installDir"]
listed = {}
for f in preview["files"]:
    if f["result"] in ("installed", "replaced"):
        listed[f["target"].lower()] = f["size"]
for other in preview["otherFiles"]:
    listed.setdefault(other.lower(), None)
for target, size in listed.items():
    host = unix(target)
    if not os.path.isfile(host):
        fail("file %s: not installed" % target)
    elif size is not None and os.path.getsize(host) != size:
        fail("file %s: %d bytes, the preview says %d" % (target, os.path.getsize(host), size))
root = unix(install_dir)
for folder, _, names in os.walk(root):
    for name in names:
        windows = install_dir + "\\" + os.path.relpath(os.path.join(folder, name), root).replace("/", "\\")
        if windows.lower() not in listed:
            fail("file %s: installed, but not in the preview" % windows)
for folder in preview["folders"]:
    if not os.path.isdir(unix(folder)):
        fail("folder %s: not created" % folder)

# Registry: each key the preview names holds exactly the values it lists.
by_key = {}
for v in preview["registry"]:
    by_key.setdefault(v["key"], {})[v["name"].lower()] = (v["type"], v["data"])
for key, values in by_key.items():
    actual = reg_values(key)
    if actual != values:
        fail("registry %s: Wine holds %s, the preview lists %s" % (key, sorted(actual.items()), sorted(values.items())))

# INI values: each file holds exactly the values listed.
by_file = {}
for v in preview["ini"]:
    by_file.setdefault(v["file"], []).append("[%s] %s=%s" % (v["section"], v["key"], v["value"]))
for file, expected in by_file.items():
    section, actual = "", []
    for line in open(unix(file), encoding="latin-1").read().replace("\r", "").split("\n"):
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line:
            actual.append("[%s] %s" % (section, line))
    if sorted(actual) != sorted(expected):
        fail("INI %s: Wine holds %s, the preview lists %s" % (file, actual, expected))

# Shortcuts, read back with lnkinfo; the show command from offset 0x3C of the file.
def lnk(path):
    fields = {}
    for line in subprocess.run(["lnkinfo", path], capture_output=True, text=True, errors="replace").stdout.split("\n"):
        m = re.match(r"^\s*(Local path|Working directory|Command line arguments|Description|Icon location)\s*: (.*)$", line)
        if m and m.group(1) not in fields:
            fields[m.group(1)] = m.group(2)
    with open(path, "rb") as f:
        f.seek(0x3C)
        fields["show"] = {1: "normal", 3: "maximized", 7: "minimized", 0: "hidden"}.get(int.from_bytes(f.read(4), "little"), "?")
    return fields
for s in preview["shortcuts"]:
    host = unix(s["file"])
    if not os.path.isfile(host):
        fail("shortcut %s: not made" % s["file"])
        continue
    got = lnk(host)
    expected = {"Local path": s["target"], "Working directory": s["workingFolder"],
                "Command line arguments": s["arguments"], "Description": s["description"],
                "Icon location": s["iconFile"], "show": s["show"]}
    for field, value in expected.items():
        if got.get(field, "") != value:
            fail("shortcut %s: %s is '%s', the preview says '%s'" % (s["file"], field, got.get(field, ""), value))

# The uninstall log, line for line.
log = []
for section in preview["uninstallLog"]:
    log.append("[%s]" % section["section"])
    log += ["%s=%s" % (v["key"], v["value"]) for v in section["values"]]
actual = open(unix(install_dir + "\\Uninstall.ini"), encoding="latin-1").read().replace("\r", "").rstrip("\n").split("\n")
if actual != log:
    fail("Uninstall.ini differs from the preview's log:\n  Wine:    %s\n  preview: %s" % (actual, log))

print("compared %d files, %d folders, %d registry keys, %d INI files, %d shortcuts, %d log lines"
      % (len(listed), len(preview["folders"]), len(by_key), len(by_file), len(preview["shortcuts"]), len(log)))
for f in failures:
    print("FAIL " + f)
PY
cat compare.txt
grep -q '^compared' compare.txt || zx_fail "the comparison did not run"
while IFS= read -r line; do zx_fail "${line#FAIL }"; done < <(grep '^FAIL ' compare.txt)
zx_expect_eq "the preview's installed-programs entry" 13 "$(python3 -c 'import json; print(len(json.load(open("preview.json"))["installedPrograms"]))')"

remove_sample
zx_finish
