#!/usr/bin/env bash
# zorel-cli run again over a folder, as a script sees it: exit statuses, the
# folder's files and their bytes, and the --json document parsed by a real
# JSON parser. A second run adds nothing; a changed map gets a numbered
# product; --replace replaces a product of ours, never another file; every
# product's readers are checked unless --no-check, and only --check lets
# them decide the exit status. Usage: second_run_check.sh ZOREL_CLI SOURCE_DIR
set -euo pipefail
cli=$1
examples=$2/examples
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir XDG_CONFIG_HOME=$dir/config

# Each case: its name, the folder it runs in, then the arguments; the run's
# status and document, and the folder's files with their bytes' digests
# before and after, are kept for the parser.
listing() { (cd "$dir/$1" && find . -type f -exec md5sum {} + | sort -k2); }
run() {
  local name=$1 folder=$2 status=0
  shift 2
  listing "$folder" >"$dir/$name.before"
  (cd "$dir/$folder" && "$cli" --json "$@") >"$dir/$name.json" 2>"$dir/$name.err" || status=$?
  listing "$folder" >"$dir/$name.after"
  echo "$status" >"$dir/$name.status"
}

mkdir "$dir/maps" "$dir/replace" "$dir/mesh"
cp "$examples/sphere_64x64.tga" "$examples/wavy_plane_128x32.tga" "$examples/torus_128x128.png" \
  "$dir/maps/"
fine=(--size 64 --method alpha)
cd "$dir/maps"  # where *.tga *.png are the folder's files
run first maps "${fine[@]}" -- *.tga *.png
run second maps "${fine[@]}" -- *.tga *.png
# The product's date and time are the day it was written: a product of
# another day is still the same product.
python3 - "$dir/maps/sphere_64x64_Protected.tga" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    data = f.read()
    ext = struct.unpack_from("<I", data, len(data) - 26)[0]
    f.seek(ext + 367)
    f.write(struct.pack("<6H", 1, 2, 1999, 3, 4, 5))
PY
run older maps "${fine[@]}" sphere_64x64.tga
# A changed map: one pixel of its first row.
python3 - "$dir/maps/sphere_64x64.tga" <<'PY'
import sys
with open(sys.argv[1], "r+b") as f:
    head = f.read(18)
    f.seek(18 + head[0])
    f.write(bytes([255 - f.read(1)[0]]))
PY
run changed maps "${fine[@]}" -- *.tga *.png
run changed-again maps "${fine[@]}" -- *.tga *.png
cd "$dir"

# --replace: a product of ours made with other settings is replaced; a file
# of that name that is not ours is never.
cp "$examples/sphere_64x64.tga" "$dir/replace/ours.tga"
cp "$examples/sphere_64x64.tga" "$dir/replace/theirs.tga"
(cd "$dir/replace" && "$cli" --size 128 --method alpha ours.tga >/dev/null 2>&1)
printf 'a picture of their own' >"$dir/replace/theirs_Protected.tga"
run numbered replace "${fine[@]}" ours.tga theirs.tga
rm "$dir/replace/ours_Protected_001.tga" "$dir/replace/theirs_Protected_001.tga"
run replaced replace "${fine[@]}" --replace ours.tga theirs.tga

# "Mesh transparent" products break up from far away: said without --check,
# failed with it, not asked with --no-check.
cp "$examples/sphere_64x64.tga" "$examples/torus_128x128.png" "$dir/mesh/"
mesh=(--size 64 --method mesh --out "$dir/mesh-out")
for check in default check no-check; do
  mkdir "$dir/mesh-out"
  flags=()
  [[ $check == default ]] || flags=("--$check")
  run "mesh-$check" mesh "${mesh[@]}" "${flags[@]}" sphere_64x64.tga torus_128x128.png
  rm -r "$dir/mesh-out"
done

python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
def case(name):
    status = int(open(f"{d}/{name}.status").read())
    doc = json.loads(open(f"{d}/{name}.json", "rb").read().decode("utf-8"))
    files = lambda when: dict(reversed(l.split("  ./", 1)) for l in
                              open(f"{d}/{name}.{when}").read().splitlines())
    err = open(f"{d}/{name}.err").read()
    return status, doc, files("before"), files("after"), err
def products(doc):
    return {p["input"]: (p["product"], p["saved"]) for p in doc["products"]}
maps = ["sphere_64x64.tga", "wavy_plane_128x32.tga", "torus_128x128.png"]
ours = {m.rsplit(".", 1)[0] + "_Protected.tga" for m in maps}

status, doc, before, after, err = case("first")
assert status == 0, err
assert products(doc) == {m: (m.rsplit(".", 1)[0] + "_Protected.tga", "written") for m in maps}
assert set(after) - set(before) == ours, after

# Nothing new, nothing touched: the products given as input are left alone.
status, doc, before, after, err = case("second")
assert status == 0, err
assert before == after, (before, after)
assert products(doc) == {m: (m.rsplit(".", 1)[0] + "_Protected.tga", "up-to-date") for m in maps}
assert sorted(s["file"] for s in doc["skipped"]) == sorted(ours), doc["skipped"]
assert all(s["reason"] for s in doc["skipped"]) and doc["notConverted"] == [], doc

status, doc, before, after, err = case("older")
assert status == 0 and before == after, err
assert products(doc) == {"sphere_64x64.tga": ("sphere_64x64_Protected.tga", "up-to-date")}

# The changed map's product is numbered; the others are up to date. Then
# that numbered product is the one up to date.
status, doc, before, after, err = case("changed")
assert status == 0, err
assert set(after) - set(before) == {"sphere_64x64_Protected_001.tga"}, after
assert all(before[f] == after[f] for f in before), "a file was changed"
assert products(doc)["sphere_64x64.tga"] == ("sphere_64x64_Protected_001.tga", "written"), doc
assert {p["saved"] for p in doc["products"] if p["input"] != "sphere_64x64.tga"} == {"up-to-date"}
status, doc, before, after, err = case("changed-again")
assert status == 0 and before == after, err
assert products(doc)["sphere_64x64.tga"] == ("sphere_64x64_Protected_001.tga", "up-to-date"), doc
assert len(doc["skipped"]) == 4, doc["skipped"]

# Without --replace both are numbered; with it ours is replaced in place and
# theirs still numbered, untouched.
status, doc, before, after, err = case("numbered")
assert status == 0, err
assert products(doc) == {"ours.tga": ("ours_Protected_001.tga", "written"),
                         "theirs.tga": ("theirs_Protected_001.tga", "written")}, doc
status, doc, before, after, err = case("replaced")
assert status == 0, err
assert products(doc) == {"ours.tga": ("ours_Protected.tga", "replaced"),
                         "theirs.tga": ("theirs_Protected_001.tga", "written")}, doc
assert before["ours_Protected.tga"] != after["ours_Protected.tga"]
assert before["theirs_Protected.tga"] == after["theirs_Protected.tga"]
assert set(after) - set(before) == {"theirs_Protected_001.tga"}, after

# Every product is checked by default: the broken ones are counted and each
# has one warning line; only --check fails the run.
expected = {"default": (0, "shape-lost", 2), "check": (1, "shape-lost", None),
            "no-check": (0, "not-checked", 0)}
for check, (want, kind, warnings) in expected.items():
    status, doc, before, after, err = case(f"mesh-{check}")
    assert status == want, (check, status, err)
    assert [p["verdict"]["kind"] for p in doc["products"]] == [kind, kind], (check, doc)
    lines = err.splitlines()
    if warnings is not None:
        said = [l for l in lines if l.startswith("zorel-cli: warning: ")]
        assert len(said) == warnings, (check, err)
    summary = lines[-1]
    assert summary.startswith("zorel-cli: 2 converted, 0 not converted"), (check, summary)
    assert ("; 2 not fine for every reader" in summary) == (kind == "shape-lost"), summary
PY
echo "second_run_check: passed"
