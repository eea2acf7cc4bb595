#!/usr/bin/env python3
"""Linear blend skinning in Python, from its description rather than the
generated program: each vertex's position, normal and tangent moved by the
weighted sum of its bones' matrices; normal and tangent renormalised, the
tangent's w kept.

    skinning_reference.py [--raw] FILE

With --raw the normal and tangent are not renormalised (the processor's
skinning jobs leave their length as the blend made it).

FILE lines: "bone" and 16 numbers (a 4x4 matrix, column-major), then
"vertex" PX PY PZ NX NY NZ TX TY TZ TW W0 W1 I0 I1. Prints per vertex the
ten skinned numbers, one vertex a line."""

import math
import sys


def main():
    arguments = sys.argv[1:]
    raw = arguments[0] == "--raw"
    if raw:
        arguments = arguments[1:]
    bones, vertices = [], []
    with open(arguments[0]) as text:
        for line in text:
            words = line.split()
            if not words:
                continue
            numbers = [float(x) for x in words[1:]]
            (bones if words[0] == "bone" else vertices).append(numbers)
    for v in vertices:
        position, normal, tangent = v[0:3], v[3:6], v[6:10]
        weights, indices = v[10:12], [int(i) for i in v[12:14]]
        # The blended matrix, m[row][column].
        m = [[0.0] * 4 for _ in range(4)]
        for slot, (weight, index) in enumerate(zip(weights, indices)):
            # Bones after the first count only with a weight above zero.
            if slot > 0 and weight <= 0.0:
                continue
            bone = bones[index]
            for row in range(4):
                for column in range(4):
                    m[row][column] += weight * bone[column * 4 + row]

        def move(p, w):
            return [sum(m[row][k] * p[k] for k in range(3)) + m[row][3] * w for row in range(3)]

        def unit(p):
            if raw:
                return p
            length = math.sqrt(sum(x * x for x in p))
            return [x / length for x in p]

        out = move(position, 1.0) + unit(move(normal, 0.0)) + unit(move(tangent[:3], 0.0)) + [tangent[3]]
        print(" ".join("%.9g" % x for x in out))


if __name__ == "__main__":
    main()
