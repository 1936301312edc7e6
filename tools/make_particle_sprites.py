#!/usr/bin/env python3
"""Writes assets/effects/soft-circle.png: the soft disc that particles are drawn with.

White, with alpha falling from 1 at the centre to 0 at the rim: a bright core (the inner 30 %)
that eases out along a smooth curve, so a disc reads as a glow and not as a cone. 64 x 64, the
disc touching the edges. Only the standard library: the PNG is written by hand.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64


def alpha(x, y):
    r = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
    if r >= 1:
        return 0
    t = max(0.0, (r - 0.3) / 0.7)           # 0 inside the core, 1 at the rim
    return round(255 * (1 - t * t * (3 - 2 * t)) ** 1.5)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "effects", "soft-circle.png")
    rows = [[v for x in range(SIZE) for v in (255, 255, 255, alpha(x, y))] for y in range(SIZE)]
    data = png(SIZE, SIZE, rows)
    if "--check" in sys.argv:
        with open(out, "rb") as f:
            same = f.read() == data
        print(out + (" is up to date" if same else " differs from what this tool makes"))
        return 0 if same else 1
    with open(out, "wb") as f:
        f.write(data)
    print("wrote " + out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
