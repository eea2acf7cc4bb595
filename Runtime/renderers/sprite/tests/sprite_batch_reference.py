#!/usr/bin/env python3
"""The pixels a run of sprites should leave, worked out without the engine.

Arguments: side count columns cell atlas_side rect_x rect_y.
The atlas texel (x, y), rows from the bottom, is (16 x, 16 y, 255 - 8 x, 255).
Sprite i shows the atlas rectangle (rect_x, rect_y, cell, cell) at one
world unit a pixel, centred in cell (i % columns, i // columns) of a side x
side target, tinted by the bytes (255 - 4 i, 100 + 3 i, 255, 255). The
target starts transparent black; each channel is texel times tint over 255,
rounded, alpha blended over the background (here the source alpha is 1).
Prints one line: the pixels' RGBA bytes in hex, rows from the bottom.
"""
import sys


def texel(x, y):
    return (16 * x, 16 * y, 255 - 8 * x, 255)


def main(argv):
    side, count, columns, cell, atlas_side, rect_x, rect_y = (int(a) for a in argv[1:8])
    pixels = [[(0, 0, 0, 0)] * side for _ in range(side)]
    for i in range(count):
        cx, cy = i % columns, i // columns
        tint = (255 - 4 * i, 100 + 3 * i, 255, 255)
        for ly in range(cell):
            for lx in range(cell):
                px, py = cx * cell + lx, cy * cell + ly
                if px >= side or py >= side:
                    continue
                t = texel(rect_x + lx, rect_y + ly)
                src = [t[c] * tint[c] / 255.0 for c in range(4)]
                a = src[3] / 255.0
                dst = pixels[py][px]
                out = tuple(int(src[c] * a + dst[c] * (1 - a) + 0.5) for c in range(3))
                out_a = int(src[3] * a + dst[3] * (1 - a) + 0.5)
                pixels[py][px] = out + (out_a,)
    print(''.join('%02x%02x%02x%02x' % p for row in pixels for p in row))


if __name__ == '__main__':
    main(sys.argv)
