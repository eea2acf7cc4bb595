#!/usr/bin/env python3
"""Checks imgtool from outside the engine.

    imgtool_check.py IMGTOOL IMAGE_ORACLE FIXTURES WORKDIR

For each PNG fixture and a JPEG made by libjpeg, on the ES 3 and the ES 2
device: the pixels imgtool drew and read back equal libpng's or libjpeg's
own decode (image_oracle), and the PNG imgtool encoded, decoded here with
zlib alone, holds the same pixels. Prints one line per fault; exits 1 when
there is any.
"""

import os
import struct
import subprocess
import sys
import zlib

FIXTURES = ["rgba8.png", "palette_trns.png", "grey2.png", "interlaced.png"]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """(width, height, channels, rows from the top) of an 8-bit, non-interlaced grey, RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("unexpected PNG layout %r" % (header,))
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def as_rgba(channels, rows):
    out = bytearray()
    for row in rows:
        for x in range(0, len(row), channels):
            pixel = row[x:x + channels]
            if channels == 1:
                pixel = pixel * 3 + b"\xff"
            elif channels == 3:
                pixel += b"\xff"
            out += pixel
    return bytes(out)


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(command), done.stderr.strip()[-400:]))
    return [int(v) for v in done.stdout.split()[-2:]]


def main():
    imgtool, oracle, fixtures, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    jpeg = os.path.join(work, "made.jpg")
    run([oracle, "make-jpeg", jpeg])
    images = [os.path.join(fixtures, name) for name in FIXTURES] + [jpeg]
    faults = []
    for image in images:
        name = os.path.basename(image)
        reference = os.path.join(work, name + ".oracle")
        size = run([oracle, "decode", image, reference])
        with open(reference, "rb") as f:
            expected = f.read()
        for flags in ([], ["-gles2"]):
            label = "%s on %s" % (name, "ES 2" if flags else "ES 3")
            pixels = os.path.join(work, name + ".drawn")
            encoded = os.path.join(work, name + ".encoded.png")
            try:
                if run([imgtool] + flags + [image, pixels, encoded]) != size:
                    faults.append("%s: imgtool's size differs from the decoder's %r" % (label, size))
                    continue
                with open(pixels, "rb") as f:
                    drawn = f.read()
                with open(encoded, "rb") as f:
                    width, height, channels, rows = decode_png(f.read())
            except (RuntimeError, ValueError) as error:
                faults.append("%s: %s" % (label, error))
                continue
            if drawn != expected:
                first = next(i for i in range(min(len(drawn), len(expected))) if drawn[i] != expected[i]) // 4
                faults.append("%s: drawn pixel %d,%d differs from the library's decode"
                              % (label, first % size[0], first // size[0]))
            if [width, height] != size or as_rgba(channels, rows) != expected:
                faults.append("%s: the encoded PNG's pixels differ from the image's" % label)
    # The writer of the fixtures is Python's too: its plain RGBA file reads the same here.
    with open(os.path.join(fixtures, "rgba8.png"), "rb") as f:
        _, _, channels, rows = decode_png(f.read())
    with open(os.path.join(work, "rgba8.png.oracle"), "rb") as f:
        if as_rgba(channels, rows) != f.read():
            faults.append("rgba8.png: libpng's decode differs from zlib's")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
