#!/usr/bin/env python3
"""What the device tests expect of Mesa's pixels, computed apart from the
engine: the texels of a texture of an engine format as a shader samples
them, and one level of a box-filtered mip chain.

    device_reference.py texels FORMAT WIDTH HEIGHT HEX
    device_reference.py box WIDTH HEIGHT HEX        (RGBA8 rows of level 0)

Both print one "r g b a" line per pixel, rows from the bottom."""

import sys


def expand(value, bits):
    top = (1 << bits) - 1
    return int(value * 255 / top + 0.5)


def u16(data, i):
    return data[i] | data[i + 1] << 8


def texel(fmt, data, i):
    if fmt == 1:
        return (0, 0, 0, data[i])
    if fmt == 2:
        v = u16(data, 2 * i)
        return (expand(v >> 8 & 15, 4), expand(v >> 4 & 15, 4), expand(v & 15, 4), expand(v >> 12, 4))
    if fmt == 3:
        return (data[3 * i], data[3 * i + 1], data[3 * i + 2], 255)
    if fmt == 4:
        return tuple(data[4 * i:4 * i + 4])
    if fmt == 5:
        a, r, g, b = data[4 * i:4 * i + 4]
        return (r, g, b, a)
    if fmt == 7:
        v = u16(data, 2 * i)
        return (expand(v >> 11, 5), expand(v >> 5 & 63, 6), expand(v & 31, 5), 255)
    if fmt == 8:
        b, g, r = data[3 * i:3 * i + 3]
        return (r, g, b, 255)
    if fmt == 13:
        v = u16(data, 2 * i)
        return (expand(v >> 12, 4), expand(v >> 8 & 15, 4), expand(v >> 4 & 15, 4), expand(v & 15, 4))
    if fmt == 14:
        b, g, r, a = data[4 * i:4 * i + 4]
        return (r, g, b, a)
    raise SystemExit("format %d has no reference" % fmt)


def main(args):
    if args[0] == "texels":
        fmt, width, height = int(args[1]), int(args[2]), int(args[3])
        data = bytes.fromhex(args[4])
        for i in range(width * height):
            print(*texel(fmt, data, i))
    elif args[0] == "box":
        width, height = int(args[1]), int(args[2])
        data = bytes.fromhex(args[3])
        for y in range(height // 2):
            for x in range(width // 2):
                out = []
                for c in range(4):
                    total = 0
                    for dy in (0, 1):
                        for dx in (0, 1):
                            total += data[((2 * y + dy) * width + 2 * x + dx) * 4 + c]
                    out.append(int(total / 4 + 0.5))
                print(*out)
    else:
        raise SystemExit("unknown command " + args[0])


if __name__ == "__main__":
    main(sys.argv[1:])
