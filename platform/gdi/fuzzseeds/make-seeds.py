#!/usr/bin/env python3
# Writes the seeds of fuzz_EngineFont: small TrueType fonts of our own (a square, a triangle with
# a curved side, a glyph made of both), whole and with the maxp table's version changed.
import os, struct

def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF

def glyph(contours):
    # contours: lists of (x, y, on-curve)
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes(1 if p[2] else 0 for p in points)
    x = y = 0
    for p in points:
        out += struct.pack(">h", p[0] - x)
        x = p[0]
    for p in points:
        out += struct.pack(">h", p[1] - y)
        y = p[1]
    return out + b"\0" * (len(out) % 2)

def composite(parts):
    out = struct.pack(">hhhhh", -1, 0, 0, 1000, 1000)
    for i, (index, dx, dy) in enumerate(parts):
        flags = 0x0001 | 0x0002 | (0x0020 if i + 1 < len(parts) else 0)  # word args, xy values, more
        out += struct.pack(">HHhh", flags, index, dx, dy)
    return out

def font(maxp_version=0x00010000):
    glyphs = [b"",
              glyph([[(100, 0, 1), (100, 700, 1), (600, 700, 1), (600, 0, 1)]]),
              glyph([[(0, 0, 1), (300, 900, 0), (600, 0, 1)], [(200, 100, 1), (400, 100, 1), (300, 300, 1)]]),
              composite([(1, 0, 0), (2, 300, 0)])]
    loca, glyf = [], b""
    for g in glyphs:
        loca.append(len(glyf))
        glyf += g
    loca.append(len(glyf))
    n = len(glyphs)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0, 0, 0x5F0F3CF5, 0, 1000, 0, 0, 0, -200, 1000, 1000,
                             0, 8, 2, 1, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 900, -200, 0, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0,
                             0, n),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", maxp_version, n, 64, 4, 64, 4, 2, 0, 0, 0, 0, 0, 0, 2, 1),
        b"hmtx": b"".join(struct.pack(">Hh", 700, 0) for _ in range(n)),
        b"loca": b"".join(struct.pack(">I", o) for o in loca),
        b"glyf": glyf,
        # A format 4 map: 'A' to 'C' onto glyphs 1 to 3.
        b"cmap": struct.pack(">HHHHI", 0, 1, 3, 1, 12) +
                 struct.pack(">HHHHHHH", 4, 32, 0, 4, 4, 1, 0) + struct.pack(">HH", 0x43, 0xFFFF) +
                 struct.pack(">H", 0) + struct.pack(">HH", 0x41, 0xFFFF) +
                 struct.pack(">hh", -0x40, 1) + struct.pack(">HH", 0, 0),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += tag + struct.pack(">III", checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, 32) + directory + body

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "EngineFont")
os.makedirs(here, exist_ok=True)
open(os.path.join(here, "three-glyphs.ttf"), "wb").write(font())
open(os.path.join(here, "maxp-version-0.ttf"), "wb").write(font(0))
