#!/usr/bin/python3
"""Writes the deterministic inputs of compare.sh into a folder.

pictures/grad_<side>.{png,jpg,tga,bmp}: smooth gradient plus noise at 512,
2048 and 4096 pixels a side; maps/map_<n>.tga: 1000 sculpt maps of 64 x 64;
mask.png: the 64 x 64 grey stamp (resources/ZOREL064M.bmp) for the peers, and
mask_alpha.png, the same as alpha channel. TGAs are written top row first.
Needs Pillow (Debian's python3-pil).
"""
import os
import random
import sys

from PIL import Image, ImageChops


def picture(side, seed):
    rng = random.Random(seed)
    ramp = Image.linear_gradient("L")  # 256 x 256, black at the top
    down = ramp.resize((side, side), Image.BILINEAR)
    across = down.transpose(Image.Transpose.ROTATE_90)
    diagonal = ImageChops.add(down, across, scale=2.0)
    noise = Image.frombytes("L", (side, side), rng.randbytes(side * side))
    noise = noise.point(lambda v: v % 17)
    bias = Image.new("L", (side, side), 8)
    channels = [ImageChops.subtract(ImageChops.add(c, noise), bias)
                for c in (across, down, diagonal)]
    return Image.merge("RGB", channels)


def main():
    out = sys.argv[1]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(os.path.join(out, "pictures"), exist_ok=True)
    os.makedirs(os.path.join(out, "maps"), exist_ok=True)
    for side in (512, 2048, 4096):
        img = picture(side, side)
        base = os.path.join(out, "pictures", "grad_%d" % side)
        img.save(base + ".png")
        img.save(base + ".jpg", quality=90)
        img.save(base + ".tga", orientation=1)  # top row first
        img.save(base + ".bmp")
    for n in range(1000):
        picture(64, 100000 + n).save(os.path.join(out, "maps", "map_%04d.tga" % n), orientation=1)
    stamp = Image.open(os.path.join(root, "resources", "ZOREL064M.bmp")).convert("L")
    stamp.save(os.path.join(out, "mask.png"))
    # mogrify's "-draw image CopyOpacity" takes the alpha of the picture it
    # draws: the same stamp as the alpha of a white picture.
    white = Image.new("L", stamp.size, 255)
    Image.merge("LA", (white, stamp)).save(os.path.join(out, "mask_alpha.png"))


if __name__ == "__main__":
    main()
