#!/usr/bin/env python3
"""Draws ZOREL's bundled pictures, icons and sample sculpt maps.

Standard library only; the output is deterministic and committed, so the build
never runs this. Usage: python3 resources/draw_resources.py  (from anywhere)

Everything is drawn from one vector description in a 64 x 64 design space and
scaled. Shapes are evaluated one sample row at a time as sorted lists of
x-intervals, so unions and differences are exact; every pixel row takes
kRowSamples sample rows and exact horizontal coverage (anti-aliasing).
"""

import math
import os
import struct
import zlib

kRowSamples = 16
kDesign = 64.0

# ---------------------------------------------------------------- intervals


def Union(a, b):
    out = []
    for lo, hi in sorted(a + b):
        if out and lo <= out[-1][1]:
            if hi > out[-1][1]:
                out[-1][1] = hi
        else:
            out.append([lo, hi])
    return out


def Difference(a, b):
    out = []
    for lo, hi in a:
        cur = lo
        for blo, bhi in b:
            if bhi <= cur or blo >= hi:
                continue
            if blo > cur:
                out.append([cur, blo])
            cur = max(cur, bhi)
            if cur >= hi:
                break
        if cur < hi:
            out.append([cur, hi])
    return out


# ---------------------------------------------------------------- shapes
# A shape is a function y -> sorted disjoint list of [x0, x1] (design units).


def Polygon(*rings):
    """Even-odd fill of one or more closed rings (holes are inner rings)."""
    edges = []
    for ring in rings:
        for i in range(len(ring)):
            (x1, y1), (x2, y2) = ring[i], ring[(i + 1) % len(ring)]
            if y1 != y2:
                edges.append((x1, y1, x2, y2))

    def Spans(y):
        xs = []
        for x1, y1, x2, y2 in edges:
            if (y1 <= y < y2) or (y2 <= y < y1):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        return [[xs[i], xs[i + 1]] for i in range(0, len(xs) - 1, 2)]

    return Spans


def Rect(x, y, w, h):
    return Polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def Disc(cx, cy, r):
    def Spans(y):
        d = r * r - (y - cy) ** 2
        if d <= 0:
            return []
        s = math.sqrt(d)
        return [[cx - s, cx + s]]

    return Spans


def RoundRectRing(x, y, w, h, radii):
    """Closed ring of a rectangle with corner radii (tl, tr, br, bl)."""
    tl, tr, br, bl = radii
    pts = []

    def Corner(cx, cy, r, a0):
        if r <= 0:
            pts.append((cx, cy))
            return
        for i in range(17):
            a = math.radians(a0 + 90.0 * i / 16)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    Corner(x + tl, y + tl, tl, 180)
    Corner(x + w - tr, y + tr, tr, 270)
    Corner(x + w - br, y + h - br, br, 0)
    Corner(x + bl, y + h - bl, bl, 90)
    return pts


def StrokeRing(points, width):
    """Closed ring of a polyline widened to `width` (smooth, gently bending lines)."""
    half = width / 2.0
    left, right = [], []
    n = len(points)
    for i in range(n):
        xa, ya = points[max(i - 1, 0)]
        xb, yb = points[min(i + 1, n - 1)]
        dx, dy = xb - xa, yb - ya
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d * half, dx / d * half
        x, y = points[i]
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    return left + right[::-1]


def Stroke(points, width):
    return Polygon(StrokeRing(points, width))


def Combine(add, sub=()):
    def Spans(y):
        out = []
        for s in add:
            out = Union(out, s(y))
        for s in sub:
            if out:
                out = Difference(out, s(y))
        return out

    return Spans


def Dilate(shape, r, steps=8):
    """The shape grown by a disc of radius r (sampled at 2*steps+1 offsets)."""

    def Spans(y):
        out = []
        for i in range(-steps, steps + 1):
            dy = r * i / steps
            grow = math.sqrt(max(r * r - dy * dy, 0.0))
            out = Union(out, [[a - grow, b + grow] for a, b in shape(y + dy)])
        return out

    return Spans


# ---------------------------------------------------------------- the design


def GlobeLines(cx, cy, radius, simple):
    """Centre lines of the globe's mesh cuts: three latitudes and the meridians
    between the outer ones, on a sphere seen slightly from above."""
    tilt = math.radians(20)
    lines = []

    def Project(lat, lon):
        lat, lon = math.radians(lat), math.radians(lon)
        x = math.cos(lat) * math.sin(lon)
        y = math.sin(lat)
        z = math.cos(lat) * math.cos(lon)
        # Tip the north pole towards the viewer; the third value is depth (> 0 in front).
        up = y * math.cos(tilt) - z * math.sin(tilt)
        depth = y * math.sin(tilt) + z * math.cos(tilt)
        return cx + radius * x, cy - radius * up, depth

    def Add(samples, extend):
        if not extend:
            lines.append([(x, y) for x, y, z in samples if z > 0])
            return
        # A latitude meets the rim at a tangent, which would leave hair-thin
        # slivers: stop short of the limb and leave the disc along the tangent.
        pts = [(x, y) for x, y, z in samples if z > 0.35]
        for end, inner in ((0, 1), (-1, -2)):
            (ox, oy), (px, py) = pts[end], pts[inner]
            d = math.hypot(ox - px, oy - py)
            ext = (ox + (ox - px) / d * radius * 0.6, oy + (oy - py) / d * radius * 0.6)
            if end == 0:
                pts.insert(0, ext)
            else:
                pts.append(ext)
        lines.append(pts)

    # The tilt squeezes the southern bands, so the latitudes sit lower.
    south, equator, north = -42, -4, 34
    for lat in (equator, north) if simple else (south, equator, north):
        Add([Project(lat, -180 + 3 * i) for i in range(121)], True)
    if simple:  # tiny icons: fewer, wider cuts stay readable
        south = -90
    for lon in (0,) if simple else (-42, 0, 42):
        Add([Project(south + (north - south) * i / 40, lon) for i in range(41)], False)
    return lines


def Globe(cx, cy, radius, cut, simple=False):
    """The globe cut into a mesh by GlobeLines; the polar caps stay whole."""
    lines = GlobeLines(cx, cy, radius, simple)
    return Combine([Disc(cx, cy, radius)], [Stroke(p, cut) for p in lines])


def LetterZ(x, y, w, h, s):
    return Combine([
        Rect(x, y, w, s),
        Rect(x, y + h - s, w, s),
        Polygon([(x + w - s * 1.3, y + s - 0.01), (x + w, y + s - 0.01), (x + s * 1.3, y + h - s + 0.01),
                 (x, y + h - s + 0.01)]),
    ])


def LetterO(x, y, w, h, s):
    r = w / 2.0 - 0.5
    ri = max(r - s, 0.8)
    return Polygon(RoundRectRing(x, y, w, h, (r, r, r, r)),
                   RoundRectRing(x + s, y + s, w - 2 * s, h - 2 * s, (ri, ri, ri, ri)))


def LetterR(x, y, w, h, s):
    bowl = round(h * 0.6)
    r = bowl / 2.0
    ri = r - s
    return Combine([
        Rect(x, y, s, h),
        Polygon(RoundRectRing(x, y, w, bowl, (0, r, r, 0)),
                RoundRectRing(x + s, y + s, w - 2 * s, bowl - 2 * s, (0, ri, ri, 0))),
        Polygon([(x + w - s * 2.4, y + bowl - s), (x + w - s * 1.0, y + bowl - s), (x + w, y + h),
                 (x + w - s * 1.4, y + h)]),
    ])


def LetterE(x, y, w, h, s):
    mid = (h - s) / 2.0
    return Combine([
        Rect(x, y, s, h),
        Rect(x, y, w, s),
        Rect(x, y + mid, w - 1.5, s),
        Rect(x, y + h - s, w, s),
    ])


def LetterL(x, y, w, h, s):
    return Combine([Rect(x, y, s, h), Rect(x, y + h - s, w, s)])


def Word(x, y, w, h, s, gap):
    shapes = []
    for i, letter in enumerate((LetterZ, LetterO, LetterR, LetterE, LetterL)):
        shapes.append(letter(x + i * (w + gap), y, w, h, s))
    return Combine(shapes)


kStampGlobe = (32, 22.5, 20.5, 2.2)  # centre x, y, radius, width of the mesh cuts
kStampWord = (3, 46, 10, 15, 3, 2)  # left, top, letter width, height, stroke, gap


def StampDesign():
    """White parts of the built-in stamp: the emblem above the word ZOREL."""
    return Combine([Globe(*kStampGlobe), Word(*kStampWord)])


def StampSilhouette():
    return Combine([Disc(*kStampGlobe[:3]), Word(*kStampWord)])


kEmblemGlobe = (32, 33.5, 25)


def EmblemDesign(cut, simple):
    return Globe(*kEmblemGlobe, cut, simple)


# ---------------------------------------------------------------- rasteriser


def Coverage(shape, size, scale=None):
    """Per-pixel coverage 0..1 (rows of floats) of a shape drawn at size x size."""
    scale = scale if scale is not None else size / kDesign
    rows = []
    for py in range(size):
        cov = [0.0] * size
        wgt = 1.0 / kRowSamples
        for s in range(kRowSamples):
            y = (py + (s + 0.5) / kRowSamples) / scale
            for lo, hi in shape(y):
                a = max(lo * scale, 0.0)
                b = min(hi * scale, float(size))
                if b <= a:
                    continue
                ia, ib = int(a), int(b)
                if ia == ib:
                    cov[ia] += (b - a) * wgt
                    continue
                cov[ia] += (ia + 1 - a) * wgt
                for i in range(ia + 1, ib):
                    cov[i] += wgt
                if ib < size:
                    cov[ib] += (b - ib) * wgt
        rows.append([min(c, 1.0) for c in cov])
    return rows


def Byte(v):
    return max(0, min(255, int(math.floor(v * 255.0 + 0.5))))


def Hue(h):
    """Fully saturated colour of hue h in degrees (0 red, 120 green, 240 blue)."""
    h = (h % 360.0) / 60.0
    i = int(h)
    f = h - i
    return [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i]


def Mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# ---------------------------------------------------------------- pictures


def StampMono(size):
    white = Coverage(StampDesign(), size)
    return [[(Byte(c),) * 3 for c in row] for row in white]


def StampColour(size):
    design = StampDesign()
    white = Coverage(design, size)
    # The outline goes round the silhouette; the mesh cuts show its grey too.
    ring = Coverage(Dilate(StampSilhouette(), 1.1), size)
    grey = (0.5, 0.5, 0.5)
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            # Hue falls from 360 to 0 along the main diagonal: red, magenta,
            # blue, cyan (anti-diagonal), green, yellow, red.
            t = (x + y) / (2.0 * (size - 1))
            c = Hue(360.0 * (1.0 - t))
            c = Mix(c, grey, ring[y][x])
            c = Mix(c, (1.0, 1.0, 1.0), white[y][x])
            row.append(tuple(Byte(v) for v in c))
        out.append(row)
    return out


kIconStops = [(0.0, (0.93, 0.20, 0.45)), (0.35, (0.55, 0.22, 0.80)), (0.7, (0.16, 0.42, 0.90)),
              (1.0, (0.02, 0.66, 0.68))]


def IconGradient(t):
    for (t0, c0), (t1, c1) in zip(kIconStops, kIconStops[1:]):
        if t <= t1:
            return Mix(c0, c1, (t - t0) / (t1 - t0))
    return kIconStops[-1][1]


kEmblemCut = 2.6  # width of the mesh cuts, and of the shadow's rim below, when
kEmblemRim = 1.0  # a design unit is a pixel or more
kEmblemTileRadius = 12
kEmblemShadow = (0.12, 0.05, 0.25)
kEmblemShadowStrength = 0.55


def Emblem(size):
    """RGBA program emblem: white globe over a diagonal gradient, rounded square."""
    cut = max(kEmblemCut, 64.0 / size * 1.1)  # keep the mesh at least about a pixel wide
    globe = EmblemDesign(cut, size <= 16)
    white = Coverage(globe, size)
    shadow = Coverage(Dilate(Disc(*kEmblemGlobe[:3]), max(kEmblemRim, 64.0 / size * 0.8)), size)
    tile = Coverage(Polygon(RoundRectRing(0, 0, 64, 64, (kEmblemTileRadius,) * 4)), size)
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            c = IconGradient((x + y) / (2.0 * (size - 1)))
            c = Mix(c, kEmblemShadow, shadow[y][x] * kEmblemShadowStrength)
            c = Mix(c, (1.0, 1.0, 1.0), white[y][x])
            row.append(tuple(Byte(v) for v in c) + (Byte(tile[y][x]),))
        out.append(row)
    return out


def ClipToDisc(ring, cx, cy, r, sides=256):
    """The part of a closed ring inside a disc (Sutherland-Hodgman against a
    polygon drawn round the circle)."""
    r /= math.cos(math.pi / sides)
    corners = [(cx + r * math.cos(2 * math.pi * i / sides), cy + r * math.sin(2 * math.pi * i / sides))
               for i in range(sides)]
    out = ring
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        if not out:
            break

        def Side(p):  # > 0 inside (the corners run anticlockwise on paper, y down)
            return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)

        ring, out = out, []
        for p, q in zip(ring, ring[1:] + ring[:1]):
            sp, sq = Side(p), Side(q)
            if sp >= 0:
                out.append(p)
            if (sp >= 0) != (sq >= 0):
                t = sp / (sp - sq)
                out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def SignedArea(ring):
    return sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(ring, ring[1:] + ring[:1])) / 2.0


def SvgNumber(v):
    text = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def SvgColour(c):
    return "#%02x%02x%02x" % tuple(Byte(v) for v in c)


def EmblemSvg():
    """The emblem as a scalable icon, drawn as Emblem() draws its large sizes.
    SVG Tiny renderers (Qt's among them) know no masks or clip paths, so the
    mesh cuts are painted over the white globe in what lies beneath them, the
    gradient and then the shadow; they are clipped between the globe's edge and
    the shadow's, where that is exactly the colour beneath."""
    cx, cy, radius = kEmblemGlobe
    cuts = []
    for line in GlobeLines(cx, cy, radius, False):
        ring = ClipToDisc(StrokeRing(line, kEmblemCut), cx, cy, radius + kEmblemRim / 2)
        if len(ring) >= 3:
            # One orientation for all, so that the one path's nonzero fill is their union.
            cuts.append(ring if SignedArea(ring) > 0 else ring[::-1])
    path = "".join("M" + "L".join(SvgNumber(x) + "," + SvgNumber(y) for x, y in ring) + "Z" for ring in cuts)
    stops = "".join('<stop offset="%s" stop-color="%s"/>' % (SvgNumber(t), SvgColour(c)) for t, c in kIconStops)
    shadow = 'fill="%s" fill-opacity="%s"' % (SvgColour(kEmblemShadow), SvgNumber(kEmblemShadowStrength))
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
        ' version="1.2" baseProfile="tiny" width="64" height="64" viewBox="0 0 64 64">',
        '<title>ZOREL</title>',
        '<defs>',
        '<linearGradient id="tile" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="64" y2="64">%s</linearGradient>' %
        stops,
        '<path id="cuts" d="%s"/>' % path,
        '</defs>',
        '<rect width="64" height="64" rx="%s" fill="url(#tile)"/>' % SvgNumber(kEmblemTileRadius),
        '<circle cx="%s" cy="%s" r="%s" %s/>' % (SvgNumber(cx), SvgNumber(cy), SvgNumber(radius + kEmblemRim), shadow),
        '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (SvgNumber(cx), SvgNumber(cy), SvgNumber(radius)),
        '<use xlink:href="#cuts" fill="url(#tile)"/>',
        '<use xlink:href="#cuts" %s/>' % shadow,
        '</svg>',
    ]
    return ("\n".join(lines) + "\n").encode("ascii")


# ---------------------------------------------------------------- sculpt maps


def SampleCoordinate(i, n, step, rows):
    """Surface parameter 0..1 of pixel i so that the reader's sample pixels hit
    exact grid fractions: columns are read at x = c*step (last at n-1), rows at
    y = j*step - 1 (first at 0). The pixels between interpolate linearly."""
    if not rows:
        if i <= n - step:
            return i / n
        return (n - step) / n + (i - (n - step)) / (step - 1) * (step / n)
    if i >= step - 1:
        return (i + 1) / n
    return i / (step - 1) * (step / n)


def SculptMap(width, height, step, surface):
    out = []
    for y in range(height):
        v = SampleCoordinate(y, height, step, True)
        row = []
        for x in range(width):
            u = SampleCoordinate(x, width, step, False)
            row.append(tuple(Byte((p + 1.0) / 2.0) for p in surface(u, v)))
        out.append(row)
    return out


def Sphere(u, v):
    a, b = 2 * math.pi * u, math.pi * v
    return (math.sin(b) * math.cos(a), math.sin(b) * math.sin(a), math.cos(b))


def Torus(u, v):
    a, b = 2 * math.pi * u, 2 * math.pi * v
    ring = 0.68 + 0.32 * math.cos(b)
    return (ring * math.cos(a), ring * math.sin(a), 0.32 * math.sin(b))


def WavyPlane(u, v):
    return (2 * u - 1, 2 * v - 1, 0.35 * math.sin(2 * math.pi * u) * math.cos(math.pi * (v - 0.5)))


# ---------------------------------------------------------------- writers


def Bmp24(pixels):
    h, w = len(pixels), len(pixels[0])
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        for r, g, b in row:
            body += bytes((b, g, r))
        body += bytes(stride - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def Tga24(pixels, rle):
    """Truevision TGA, 24-bit true colour, rows from the top (descriptor 0x20), the
    layout ZOREL writes itself and one that every viewer shows the right way up."""
    h, w = len(pixels), len(pixels[0])
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, w, h, 24, 0x20))
    for row in pixels:
        bgr = [bytes((b, g, r)) for r, g, b in row]
        if not rle:
            out += b"".join(bgr)
            continue
        i = 0
        while i < w:
            run = 1
            while i + run < w and run < 128 and bgr[i + run] == bgr[i]:
                run += 1
            if run > 1:
                out += bytes((0x80 | (run - 1),)) + bgr[i]
                i += run
                continue
            j = i + 1
            while j < w and j - i < 128 and (j + 1 >= w or bgr[j + 1] != bgr[j]):
                j += 1
            out += bytes((j - i - 1,)) + b"".join(bgr[i:j])
            i = j
    return bytes(out)


def Png(pixels):
    h, w = len(pixels), len(pixels[0])
    channels = len(pixels[0][0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def Chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    colour_type = 6 if channels == 4 else 2
    return (b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) +
            Chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + Chunk(b"IEND", b""))


def Write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    print("wrote", os.path.relpath(path), len(data), "bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    for size in (64, 128):
        Write(os.path.join(here, "ZOREL%03dM.bmp" % size), Bmp24(StampMono(size)))
        Write(os.path.join(here, "ZOREL%03dC.bmp" % size), Bmp24(StampColour(size)))
    Write(os.path.join(here, "emblem64.png"), Png(Emblem(64)))
    for size in (16, 32, 48, 64, 128, 256):
        Write(os.path.join(here, "icons", "zorel-%d.png" % size), Png(Emblem(size)))
    Write(os.path.join(here, "icons", "zorel.svg"), EmblemSvg())
    examples = os.path.join(root, "examples")
    Write(os.path.join(examples, "sphere_64x64.tga"), Tga24(SculptMap(64, 64, 2, Sphere), False))
    Write(os.path.join(examples, "torus_128x128.png"), Png(SculptMap(128, 128, 4, Torus)))
    Write(os.path.join(examples, "wavy_plane_128x32.tga"), Tga24(SculptMap(128, 32, 2, WavyPlane), True))


if __name__ == "__main__":
    main()
