#!/usr/bin/python3
"""Prints compare.sh's results as Markdown tables: usage compare_table.py RESULTS_DIR."""
import glob
import json
import os
import sys


def medians(path):
    """hyperfine JSON -> {command name: median seconds}."""
    with open(path) as f:
        return {r["command"]: r["median"] for r in json.load(f)["results"]}


def kernels(path):
    """Google Benchmark JSON -> {name: median real time in ms} (median aggregates)."""
    if not os.path.exists(path):
        return {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    out = {}
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            name = b["run_name"]
            out[name] = b["real_time"] * scale[b["time_unit"]]
            out[name + "#cpu"] = b["cpu_time"] * scale[b["time_unit"]]
    return out


def verdict(ok):
    return "met" if ok else "MISSED"


def main():
    res = sys.argv[1]
    cases = {os.path.basename(p)[:-5]: medians(p) for p in glob.glob(os.path.join(res, "*.json"))
             if os.path.basename(p) != "kernels.json"}
    k = kernels(os.path.join(res, "kernels.json"))

    print("| case | zorel ms | zorel --no-sync ms | ImageMagick ms | Pillow ms "
          "| IM / zorel | Pillow / zorel | IM / no-sync | Pillow / no-sync |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    order = sorted(c for c in cases if c.startswith("single_"))
    order += sorted(c for c in cases if c.startswith("batch_"))
    for name in order:
        m = cases[name]
        z, zn, im, pil = m["zorel"], m["zorel-nosync"], m["imagemagick"], m["pillow"]
        print("| %s | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f | %.2f | %.2f |" % (
            name, z * 1e3, zn * 1e3, im * 1e3, pil * 1e3, im / z, pil / z, im / zn, pil / zn))
    print()

    print("| target | measured | verdict |")
    print("|---|---|---|")
    for ext, fmt in (("png", "PNG"), ("jpg", "JPEG"), ("tga", "TGA"), ("bmp", "BMP")):
        m = cases.get("single_4096_" + ext)
        if not m:
            continue
        for variant, key, write_key in (("zorel", "zorel", "BM_WriteFile/4096/real_time"),
                                        ("--no-sync", "zorel-nosync",
                                         "BM_WriteFileNoSync/4096/real_time")):
            z = m[key] * 1e3
            print("| 1. %s 4096², %s: ImageMagick ≥ 6× | %.2f× | %s |" % (
                fmt, variant, m["imagemagick"] * 1e3 / z, verdict(m["imagemagick"] * 1e3 >= 6 * z)))
            print("| 1. %s 4096², %s: Pillow ≥ 1.6× | %.2f× | %s |" % (
                fmt, variant, m["pillow"] * 1e3 / z, verdict(m["pillow"] * 1e3 >= 1.6 * z)))
            decode = k.get("BM_DecodeFile/grad_4096.%s/real_time" % ext)
            write = k.get(write_key)
            if decode and write:
                if ext == "png":
                    print("| 1. PNG 4096², %s: ≤ 1.2 × its decode (%.0f ms) | %.2f× | %s |" % (
                        variant, decode, z / decode, verdict(z <= 1.2 * decode)))
                else:
                    own = decode + write
                    print("| 1. %s 4096², %s: ≤ 1.3 × (decode %.0f + write %.0f ms) | %.2f× | %s |"
                          % (fmt, variant, decode, write, z / own, verdict(z <= 1.3 * own)))
    fast = k.get("BM_ResampleGrey/64/4096/4096/process_time")
    plain = k.get("BM_ResampleGreyReference/64/4096/4096/process_time")
    if fast and plain:
        print("| 2. resample 64² → 4096²: ≤ 0.4 × plain (%.1f ms) | %.1f ms, %.2f× | %s |" % (
            plain, fast, fast / plain, verdict(fast <= 0.4 * plain)))
        cpu_fast = k[("BM_ResampleGrey/64/4096/4096/process_time#cpu")]
        cpu_plain = k[("BM_ResampleGreyReference/64/4096/4096/process_time#cpu")]
        print("| 2. the same in CPU time, both threads (plain %.1f ms) | %.1f ms, %.2f× | %s |" % (
            cpu_plain, cpu_fast, cpu_fast / cpu_plain, verdict(cpu_fast <= 0.4 * cpu_plain)))
    for name in sorted(c for c in cases if c.startswith("batch_")):
        m = cases[name]
        for variant, key in (("zorel", "zorel"), ("--no-sync", "zorel-nosync")):
            print("| 3. %s, %s: ImageMagick ≥ 6×, Pillow ≥ 3× | %.2f×, %.2f× | %s |" % (
                name, variant, m["imagemagick"] / m[key], m["pillow"] / m[key],
                verdict(m["imagemagick"] >= 6 * m[key] and m["pillow"] >= 3 * m[key])))
    limit_kb = 1.5 * 4096 * 4096 * 4 / 1024
    peak_path = os.path.join(res, "peak_memory.txt")
    if os.path.exists(peak_path):
        with open(peak_path) as f:
            for line in f:
                words = line.split()
                peaks = dict(zip(words[1::2], words[2::2]))
                z = int(peaks["zorel"]) / 1024
                print("| 4. peak memory, %s 4096²: ≤ %.0f MiB (IM %.0f, Pillow %.0f) | %.0f MiB | %s |"
                      % (words[0][5:], limit_kb / 1024, int(peaks["imagemagick"]) / 1024,
                         int(peaks["pillow"]) / 1024, z, verdict(z * 1024 <= limit_kb)))
    one = cases.get("one_map")
    if one:
        for variant, key in (("zorel", "zorel"), ("--no-sync", "zorel-nosync")):
            print("| 5. one 64² map, %s: ≤ 2 × cp (%.2f ms) | %.2f ms, %.2f× | %s |" % (
                variant, one["cp"] * 1e3, one[key] * 1e3, one[key] / one["cp"],
                verdict(one[key] <= 2 * one["cp"])))
    check = cases.get("check_cost")
    if check:
        ratio = check["zorel"] / check["zorel-nocheck"]
        print("| 6. 1000 maps of 64², every product checked: ≤ 1.5 × --no-check (%.0f ms) "
              "| %.0f ms, %.2f× | %s |" % (check["zorel-nocheck"] * 1e3, check["zorel"] * 1e3,
                                          ratio, verdict(ratio <= 1.5)))


if __name__ == "__main__":
    main()
