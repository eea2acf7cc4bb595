#!/usr/bin/env python3
"""Writes the video-sharing test panel's button atlas: a 256x256 RGBA PNG
with one flat colour per rectangle of the panel's regions.

    make_button_atlas.py OUT.png
"""

import struct
import sys
import zlib

# (x, y, width, height) from the top-left, as the panel cuts them.
REGIONS = [
    (0, 0, 112, 19), (116, 0, 103, 19), (0, 23, 178, 23), (0, 50, 134, 19), (0, 73, 171, 23),
    (0, 100, 169, 23), (0, 127, 101, 42), (101, 127, 101, 42), (0, 169, 256, 9), (0, 178, 256, 6),
    (0, 190, 220, 64),
]
SIZE = 256


def colour(index):
    return (40 + index * 19 % 200, 200 - index * 23 % 160, 60 + index * 37 % 180, 255)


def write_png(path, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes(pixels[y * SIZE * 4:(y + 1) * SIZE * 4]) for y in range(SIZE))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def atlas():
    """The panel reads each region two pixels further in than its nominal
    corner, so that is where its colour is painted (clipped to the atlas)."""
    pixels = bytearray(SIZE * SIZE * 4)
    for index, (x, y, width, height) in enumerate(REGIONS):
        for row in range(y + 2, min(SIZE, y + 2 + height)):
            for column in range(x + 2, min(SIZE, x + 2 + width)):
                pixels[(row * SIZE + column) * 4:(row * SIZE + column + 1) * 4] = bytes(colour(index))
    return pixels


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_png(sys.argv[1], atlas())
