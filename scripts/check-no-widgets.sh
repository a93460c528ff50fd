#!/usr/bin/env bash
# Shows that a folder's sources build without Qt Widgets: every FOLDER/*.cpp is
# compiled (syntax only) with its flags from BUILD_DIR/compile_commands.json
# but with every QtWidgets include path left out, every FOLDER/*.h on its own
# with the flags of the folder's first source, and no header or source of
# the folder names a widgets header (a Qt Widgets class, or one of the
# platform's widget headers).
#
#   scripts/check-no-widgets.sh FOLDER BUILD_DIR
#
# BUILD_DIR must have been configured with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON.
set -euo pipefail

folder=${1:?usage: scripts/check-no-widgets.sh FOLDER BUILD_DIR}
build=${2:?usage: scripts/check-no-widgets.sh FOLDER BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "check-no-widgets: no $commands (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2; exit 2; }
[ -d "$root/$folder" ] || { echo "check-no-widgets: no folder $folder" >&2; exit 2; }

status=0

# The platform's widget headers, and Qt Widgets headers named by module or by class.
widget_headers='platform/(ImageWidget|StringGrid|MessageService|Monitors|MousePointer|TypingLimit|UserLanguage|FormShowing|WrappingMenuBar)\.h'
if grep -nE "#include *[<\"](QtWidgets/|${widget_headers})" "$root/$folder"/*.h "$root/$folder"/*.cpp; then
    echo "check-no-widgets: $folder includes a widgets header (above)" >&2
    status=1
fi

python3 - "$root" "$folder" "$commands" <<'PY' || status=1
import json, os, shlex, subprocess, sys

root, folder, commands = sys.argv[1], sys.argv[2], sys.argv[3]
where = os.path.realpath(os.path.join(root, folder))
entries = [e for e in json.load(open(commands))
           if os.path.dirname(os.path.realpath(os.path.join(e["directory"], e["file"]))) == where]
if not entries:
    print(f"check-no-widgets: no sources of {folder} in {commands}", file=sys.stderr)
    sys.exit(1)
def without_widgets(e):
    args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
    out = []
    skip = False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == "-DQT_WIDGETS_LIB":
            continue
        if a in ("-I", "-isystem", "-iquote") and i + 1 < len(args) and "QtWidgets" in args[i + 1]:
            skip = True
            continue
        if a.startswith(("-I", "-isystem")) and "QtWidgets" in a:
            continue
        out.append(a)
    return out + ["-fsyntax-only"]

def check(args, directory, name):
    r = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    if r.returncode != 0:
        print(f"check-no-widgets: {name} needs Qt Widgets:", file=sys.stderr)
        print(r.stderr[:4000], file=sys.stderr)
    return r.returncode == 0

failed = 0
for e in entries:
    failed += not check(without_widgets(e), e["directory"], os.path.relpath(e["file"], root))
# Each header alone, in place of the first source.
first = entries[0]
source = os.path.realpath(os.path.join(first["directory"], first["file"]))
headers = sorted(f for f in os.listdir(where) if f.endswith(".h"))
for h in headers:
    path = os.path.join(where, h)
    args = [path if os.path.realpath(os.path.join(first["directory"], a)) == source else a
            for a in without_widgets(first)]
    i = args.index(path)
    args[i:i] = ["-x", "c++"]
    failed += not check(args, first["directory"], os.path.join(folder, h))
total = len(entries) + len(headers)
print(f"check-no-widgets: {total - failed} of {total} sources and headers of {folder} build without Qt Widgets")
sys.exit(1 if failed else 0)
PY

exit $status
