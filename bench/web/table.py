#!/usr/bin/python3
"""Prints web_compare.sh's results as Markdown tables: wasm per file against
the native in-memory conversion, the page's weight and time to ready."""
import json
import sys
from pathlib import Path

res = Path(sys.argv[1])
native = {}
for b in json.loads((res / "native.json").read_text())["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    _, case, threads = b["run_name"].split("/")[:3]
    files = b.get("files", 1)
    native[(case, threads)] = (b["real_time"] / files, b["cpu_time"] / files)
node = {j["case"]: j for j in map(json.loads, (res / "wasm-node.jsonl").read_text().split("\n")[:-1])}
page = {j["case"]: j for j in map(json.loads, (res / "wasm-page.jsonl").read_text().split("\n")[:-1])}

print("| case | native 1 thread ms (cpu) | native all cores ms | wasm in node ms (cpu) | wasm in Chromium, page API ms | node / native 1 thread | Chromium / native 1 thread |")
print("|---|---:|---:|---:|---:|---:|---:|")
for case in ("png_512_original", "jpeg_4096_original", "maps_1000_64_alpha"):
    one, one_cpu = native[(case, "threads:1")]
    allc, _ = native[(case, "threads:0")]
    n = node[case]
    p = page[case]["ms_per_file"]
    print(f"| {case} | {one:.3f} ({one_cpu:.3f}) | {allc:.3f} | {n['ms_per_file']:.3f} ({n['cpu_ms_per_file']:.3f}) "
          f"| {p:.3f} | {n['ms_per_file'] / one:.2f} | {p / one:.2f} |")

weight = dict(line.split() for line in (res / "weight.txt").read_text().splitlines())
ready = page["time_to_ready"]
print()
print(f"Page weight: {int(weight['total']) / 1024:.0f} KiB in all ({int(weight['module']) / 1024:.0f} KiB of it the "
      f"core module with its wasm inlined), {int(weight['gzip']) / 1024:.0f} KiB gzip -9 for HTML, CSS and JS.")
print(f"Time to ready (navigation start to zorel.ready, file://, headless Chromium): median "
      f"{ready['ms']:.0f} ms of {len(ready['all'])} loads ({', '.join(f'{v:.0f}' for v in ready['all'])}).")

batches = res / "batches.jsonl"
if batches.exists():
    rows = {j["case"]: j for j in map(json.loads, batches.read_text().split("\n")[:-1])}
    one_jpeg, _ = native[("jpeg_4096_original", "threads:1")]
    print()
    print("| batch, through the page's file input | converters (N) | zorel-cli --jobs N --no-sync ms "
          "| browser's floor ms | page ms (first batch) | page / CLI | floor / CLI | page / floor "
          "| page / native 1 thread in memory |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for case in ("real_512_x300_at_128", "maps_64_x300_at_64", "jpeg_4096_original", "jpeg_4096_original_plain"):
        r = rows.get(case)
        if not r:
            continue
        if case == "jpeg_4096_original_plain":
            r["cli_ms"] = rows["jpeg_4096_original"]["cli_ms"]
        native_col = f"{r['page_ms'] / one_jpeg:.2f}" if case.startswith("jpeg") else ""
        floor = r.get("floor_ms")
        floor_ms, floor_cli, page_floor = (f"{floor:.0f}", f"{floor / r['cli_ms']:.2f}",
                                           f"{r['page_ms'] / floor:.2f}") if floor else ("", "", "")
        print(f"| {case} ({r['files']} files) | {r['workers']} | {r['cli_ms']:.0f} | {floor_ms} "
              f"| {r['page_ms']:.0f} ({r['page_cold_ms']:.0f}) | {r['page_ms'] / r['cli_ms']:.2f} | {floor_cli} "
              f"| {page_floor} | {native_col} |")
    ready = rows["time_to_ready"]
    print()
    print(f"Time to ready with the pool: median {ready['ms']:.0f} ms of {len(ready['all'])} loads "
          f"({', '.join(f'{v:.0f}' for v in ready['all'])}).")
