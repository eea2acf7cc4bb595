#!/usr/bin/env python3
"""The pixels of a quad drawn with one texture times a constant vertex colour,
blended SrcAlpha OneMinusSrcAlpha over a cleared background.

    blend_reference.py SIZE SIDE TEXELS_HEX R G B A BR BG BB BA

SIZE: the square target's side; SIDE: the square RGBA32 texture's side, point
sampled over the whole target (rows from the bottom); the colours are floats
0..1. Prints SIZE*SIZE*4 integers, rows from the bottom.
"""
import sys


def main(args):
    size, side = int(args[0]), int(args[1])
    texels = bytes.fromhex(args[2])
    vertex = [float(v) for v in args[3:7]]
    background = [float(v) for v in args[7:11]]
    out = []
    for y in range(size):
        for x in range(size):
            tx, ty = x * side // size, y * side // size
            texel = texels[(ty * side + tx) * 4:(ty * side + tx) * 4 + 4]
            source = [texel[i] / 255.0 * vertex[i] for i in range(4)]
            alpha = source[3]
            for i in range(4):
                value = source[i] * alpha + background[i] * (1.0 - alpha)
                out.append(int(round(min(max(value, 0.0), 1.0) * 255.0)))
    print(" ".join(str(v) for v in out))


if __name__ == "__main__":
    main(sys.argv[1:])
