#!/usr/bin/env bash
# zorel-cli --check-only as a script reads it: exit statuses, the files in the
# folder before and after, and the --json document parsed by a real JSON
# parser. Usage: check_only_check.sh ZOREL_CLI SOURCE_DIR
set -euo pipefail
cli=$1
examples=$2/examples
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir XDG_CONFIG_HOME=$dir/config

cp "$examples/sphere_64x64.tga" "$examples/torus_128x128.png" "$dir/"
mkdir "$dir/lost" "$dir/kept" "$dir/again"
"$cli" --size 64 --method mesh --no-keep-shape --out "$dir/lost" "$dir/sphere_64x64.tga" >/dev/null
"$cli" --size 64 --method mesh --keep-shape --out "$dir/kept" "$dir/sphere_64x64.tga" >/dev/null

# Every case: its name, then the arguments; each run's status, document and
# the folder's listing before and after are kept for the parser.
run() {
  local name=$1 status=0
  shift
  (cd "$dir" && find . | sort) >"$dir/$name.before"
  "$cli" "$@" >"$dir/$name.json" 2>"$dir/$name.err" || status=$?
  (cd "$dir" && find . | sort | grep -v "^\./$name\.") >"$dir/$name.after"
  echo "$status" >"$dir/$name.status"
}
run lost --check-only --json "$dir/lost/sphere_64x64_Protected.tga"
run kept --check-only --json "$dir/kept/sphere_64x64_Protected.tga"
run plain --check-only --json "$dir/torus_128x128.png" "$dir/sphere_64x64.tga"
run missing --check-only --json "$dir/nothing.tga" "$dir/torus_128x128.png"
# A product of ours given to --check (converted again only when asked) is
# checked as it is, not against itself.
run again --check --reprotect --json --size original --out "$dir/again" \
  "$dir/lost/sphere_64x64_Protected.tga"
# Options that shape or place a product mean nothing here: refused.
run out --check-only --out "$dir/again" "$dir/torus_128x128.png"
run size --check-only --size 64 "$dir/torus_128x128.png"

python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
def case(name):
    status = int(open(f"{d}/{name}.status").read())
    raw = open(f"{d}/{name}.json", "rb").read()
    doc = json.loads(raw.decode("utf-8")) if raw.strip().startswith(b"{") else None
    before = [l for l in open(f"{d}/{name}.before").read().split("\n")
              if not l.startswith(f"./{name}.")]
    after = open(f"{d}/{name}.after").read().split("\n")
    return status, doc, before, after

def readers_as_is(product):
    for r in product["readers"]:
        # The upload and the readers of a smaller copy take the picture whole.
        if r["id"] in ("upload", "viewers-before-7.1.10", "primmesher"):
            continue
        assert set(r["figures"]) == {"points", "off", "farthest"}, r
        assert r["tellsWhy"] == (r["figures"]["off"] > 0), r

expected = {  # name: (status, verdict kind of each product, inputs not read)
    "lost": (1, ["shape-lost"], 0),
    "kept": (0, ["fine"], 0),
    # A 128 map is read from a blended copy by PrimMesher: a drift, exit 0.
    "plain": (0, ["drifts", "fine"], 0),
    "missing": (1, ["drifts"], 1),
}
for name, (want_status, kinds, unread) in expected.items():
    status, doc, before, after = case(name)
    assert status == want_status, (name, status, open(f"{d}/{name}.err").read())
    assert before == after, (name, "wrote", set(after) - set(before))
    assert [p["verdict"]["kind"] for p in doc["products"]] == kinds, (name, doc)
    assert len(doc["notConverted"]) == unread, (name, doc)
    for p in doc["products"]:
        assert "product" not in p, p
        assert p["verdict"]["remedy"] == "", p
        readers_as_is(p)
        assert "upload" in [r["id"] for r in p["readers"]], p

lost = case("lost")[1]["products"][0]
telling = {r["id"] for r in lost["readers"] if r["tellsWhy"]}
assert {"lod1", "physics-opensim"} <= telling, lost["readers"]

status, doc, before, after = case("again")
assert status == 1, status
(p,) = doc["products"]
assert p["product"].endswith("_Protected.tga"), p
assert p["verdict"]["kind"] == "shape-lost", p["verdict"]
readers_as_is(p)
err = open(f"{d}/again.err").read()
assert "off its own surface" in err and "add --keep-shape" not in err, err

for name in ("out", "size"):
    status, doc, before, after = case(name)
    assert status == 2 and doc is None and before == after, (name, status)
    assert "--check-only" in open(f"{d}/{name}.err").read(), name
PY
