#!/usr/bin/env bash
# zorel-cli --check --json as a script reads it: the document parsed by a real
# JSON parser, its fields checked. Usage: json_check.sh ZOREL_CLI SOURCE_DIR
set -euo pipefail
cli=$1
examples=$2/examples
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir XDG_CONFIG_HOME=$dir/config

# A name with a quote, a backslash, a control character, UTF-8 and a byte
# that is no UTF-8, and a file that holds no picture.
odd=$(printf 'odd "q" \\ \001 \303\251 \377.tga')
cp "$examples/sphere_64x64.tga" "$dir/$odd"
cp "$examples/torus_128x128.png" "$dir/torus.png"
printf 'no picture' >"$dir/broken.tga"

run() {
  local status=0
  "$cli" --size 64 --method mesh --check --json --out "$dir/$1" "${@:2}" \
    >"$dir/$1.json" 2>"$dir/$1.err" || status=$?
  echo "$status"
}
mkdir "$dir/lost" "$dir/kept"
lost=$(run lost --no-keep-shape "$dir/$odd" "$dir/torus.png" "$dir/broken.tga")
kept=$(run kept --keep-shape "$dir/torus.png")
# A 256 x 256 picture of random colours, as an uncompressed 24-bit TGA.
python3 - "$dir/noisy.tga" <<'PY'
import random, struct, sys
random.seed(5)
header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 256, 256, 24, 0x20)
with open(sys.argv[1], "wb") as f:
    f.write(header + bytes(random.randrange(256) for _ in range(256 * 256 * 3)))
PY
mkdir "$dir/big"
big=$(run big --size original "$dir/noisy.tga")

python3 - "$dir" "$lost" "$kept" "$big" <<'PY'
import json, sys
d, lost_status, kept_status = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
big_status = int(sys.argv[4])
def load(name):
    with open(f"{d}/{name}.json", "rb") as f:
        raw = f.read()
    return json.loads(raw.decode("utf-8"))  # strict: the document is UTF-8
lost, kept, big = load("lost"), load("kept"), load("big")
assert lost_status == 1 and kept_status == 0, (lost_status, kept_status)
ids = ["lod1", "lod2", "lod3", "lod4", "physics-opensim", "physics-opensim-legacy", "upload",
       "viewers-before-7.1.10", "primmesher"]

names = [p["input"] for p in lost["products"]]
assert names == [f"{d}/odd \"q\" \\ \u0001 \u00e9 \ufffd.tga", f"{d}/torus.png"], names
for p in lost["products"] + kept["products"]:
    assert [r["id"] for r in p["readers"]] == ids, p["readers"]
    for r in p["readers"]:
        assert isinstance(r["name"], str) and isinstance(r["line"], str)
        assert isinstance(r["tellsWhy"], bool) and isinstance(r["figures"], dict)
    assert p["product"].endswith("_Protected.tga"), p["product"]
    assert p["notices"] == [] and p["damage"] == "", p

for p in lost["products"]:
    v = p["verdict"]
    assert v["kind"] == "shape-lost", v
    assert v["words"].startswith("from far away it breaks up"), v
    assert v["remedy"] == "Convert again keeping the shape", v
    telling = [r for r in p["readers"] if r["tellsWhy"]]
    assert telling and all(r["line"] for r in telling), p["readers"]
    lod1 = p["readers"][0]
    assert lod1["figures"]["stampReads"] > 0 and lod1["line"].startswith("LOD 1: "), lod1
assert lost["notConverted"] == [{"file": f"{d}/broken.tga",
                                 "reason": lost["notConverted"][0]["reason"]}], lost
assert lost["notConverted"][0]["reason"], lost

(fine,) = kept["products"]
assert fine["verdict"] == {"kind": "fine", "severity": "fine", "words": "fine", "remedy": ""}, \
    fine["verdict"]
assert not any(r["tellsWhy"] for r in fine["readers"]), fine["readers"]
upload = fine["readers"][ids.index("upload")]
assert upload["line"].startswith('Upload: exact with "Use lossless compression" ticked'), upload
figures = upload["figures"]
assert figures["lossless"] == 1 and figures["vertices"] == 1089, figures
assert 0 <= figures["moved"] <= figures["vertices"] and figures["largest"] >= 0, figures
assert kept["notConverted"] == []

# Over 128 x 128 pixels a noisy original-size product moves when uploaded:
# no box helps, the check fails and the remedy is another size.
(noisy,) = big["products"]
assert big_status == 1, big_status
assert noisy["verdict"]["kind"] == "upload-moves", noisy["verdict"]
assert noisy["verdict"]["remedy"].startswith("Convert at 64 or 128"), noisy["verdict"]
upload = noisy["readers"][ids.index("upload")]
assert upload["tellsWhy"] and upload["line"].startswith("Upload, lossy"), upload
figures = upload["figures"]
assert figures["lossless"] == 0 and figures["moved"] > 0 and figures["largest"] > 4, figures
PY
# Standard error still says what it says without --json.
grep -q 'broken.tga' "$dir/lost.err"
echo "json_check: passed"
