#!/usr/bin/python3
"""The same product with Pillow, for comparison: usage pillow_protect.py MASK OUTDIR INPUT...

Each input is loaded, made RGB, given the mask resized with Lanczos as its
alpha and saved as a 32-bit TGA in OUTDIR; all files in one process.
"""
import os
import sys

from PIL import Image


def main():
    mask = Image.open(sys.argv[1]).convert("L")
    mask.load()
    out_dir = sys.argv[2]
    for path in sys.argv[3:]:
        picture = Image.open(path).convert("RGB")
        alpha = mask if mask.size == picture.size else mask.resize(picture.size, Image.LANCZOS)
        picture.putalpha(alpha)
        name = os.path.splitext(os.path.basename(path))[0] + "_Protected.tga"
        picture.save(os.path.join(out_dir, name), orientation=1)


if __name__ == "__main__":
    main()
