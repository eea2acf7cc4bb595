#!/usr/bin/env python3
"""Checks a PNG a script encoded from its table (TextureProbes.TableValue).

    texture_png_check.py PNG WIDTH HEIGHT FORMAT

Decoded here with zlib and struct alone: the colour type the texture format
asks for (RGB for RGB24, RGBA otherwise), the fastest zlib level, rows from
the texture's top (its last row) down, and every value. Prints "ok" or the
first difference and exits 1.
"""
import struct
import sys
import zlib

RGB24, ALPHA8 = 3, 1


def table(x, y, c):
    return (x * 37 + y * 91 + c * 53 + x * y * 7) & 0xFF


def expected_pixel(fmt, x, y):
    r, g, b, a = (table(x, y, c) for c in range(4))
    if fmt == RGB24:
        return (r, g, b)
    if fmt == ALPHA8:
        # Channels a format lacks convert to zero.
        return (0, 0, 0, a)
    return (r, g, b, a)


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in %r" % kind)
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 0xFF
            elif kind != 0:
                raise ValueError("filter %d" % kind)
        rows.append(line)
        previous = line
    return rows


def main():
    path, width, height, fmt = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    data = open(path, "rb").read()
    header, idat = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    w, h, depth, colour, _, _, interlace = header
    want_colour = 2 if fmt == RGB24 else 6
    problems = []
    if (w, h, depth, colour, interlace) != (width, height, 8, want_colour, 0):
        problems.append("header %r, wanted %dx%d depth 8 colour %d" % (header, width, height, want_colour))
    # FLEVEL 0 in the zlib header: the fastest compression.
    if (idat[1] >> 6) != 0:
        problems.append("zlib level bits %d, wanted 0 (level 1)" % (idat[1] >> 6))
    if not problems:
        bpp = 3 if colour == 2 else 4
        rows = unfilter(zlib.decompress(idat), w, h, bpp)
        for file_row, line in enumerate(rows):
            y = height - 1 - file_row
            for x in range(width):
                got = tuple(line[x * bpp:(x + 1) * bpp])
                want = expected_pixel(fmt, x, y)
                if got != want:
                    problems.append("file row %d (texture row %d) x %d: %r, wanted %r" % (file_row, y, x, got, want))
                    break
            if problems:
                break
    print("ok" if not problems else "\n".join(problems))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
