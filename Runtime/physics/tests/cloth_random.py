#!/usr/bin/env python3
"""The cloths' random acceleration, computed apart from the engine: one
xorshift-128 state shared by every cloth (started from the level-load
words), three words per cloth per fixed step, each turned into u by its low
23 bits times the single-precision number of bits 0x34000001, and the
acceleration ext + amp * (1 - 2u) per axis in single precision.

Arguments: the step count, then per cloth six numbers (external x y z,
amplitude x y z). Prints one line per step and cloth: the three components'
bit patterns in hex."""

import struct
import sys

MASK = 0xFFFFFFFF


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


STEP = struct.unpack("<f", struct.pack("<I", 0x34000001))[0]


class XorShift128:
    def __init__(self):
        self.x, self.y, self.z, self.w = 1, 0x6C078966, 0x714ACB3F, 0xDBFFE6DC

    def next(self):
        t = (self.x ^ (self.x << 11)) & MASK
        self.x, self.y, self.z = self.y, self.z, self.w
        self.w = (self.w ^ (self.w >> 19) ^ t ^ (t >> 8)) & MASK
        return self.w


def main():
    steps = int(sys.argv[1])
    numbers = [f32(float(a)) for a in sys.argv[2:]]
    cloths = [(numbers[i:i + 3], numbers[i + 3:i + 6]) for i in range(0, len(numbers), 6)]
    generator = XorShift128()
    for _ in range(steps):
        for external, amplitude in cloths:
            components = []
            for axis in range(3):
                # Products and sums of two singles are exact in double, so
                # each rounding to single is the single-precision operation.
                u = f32(float(generator.next() & 0x7FFFFF) * STEP)
                spread = f32(1.0 - f32(2.0 * u))
                components.append(f32(external[axis] + f32(amplitude[axis] * spread)))
            print(" ".join("%08x" % bits(c) for c in components))


if __name__ == "__main__":
    main()
