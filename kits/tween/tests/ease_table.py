#!/usr/bin/env python3
"""The library's eases in closed form, and the check of a probe's ease lines.

    ease_table.py LINES [OTHER_LINES]

Each ease is written here from its formula: evaluated in double from float32
inputs and float32 constants, and rounded to float32 where a value is
assigned and where it is returned; sines, cosines, powers, square roots and
arcsines are taken in double and rounded to float32 before use. The table
maps every ease kind to its ease and inverse.

LINES holds a probe's output ("ease|inverse KIND B C D S P T RESULT", float
bits in hex). Every line must agree bit for bit with the closed form, except
that the families evaluated through a sine or cosine may differ by one unit
in the last place; any NaN matches any NaN. Kinds 13 and 32 must give the
same values, and kinds 0, 31, 35 and -1 the linear ones. Its remainder lines
("remainder TOTAL DURATION RESULT") must equal C's fmod bit for bit. With OTHER_LINES
(the same probe run elsewhere), the ease lines of both must be equal byte
for byte.
"""

import math
import struct
import sys


def f32(x):
    """x rounded to the nearest float32 (overflowing to an infinity)."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits_of(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


HALF_PI = f32(1.5707964)
PI = f32(3.1415927)
TWO_PI = f32(6.2831855)
C_0001 = f32(0.001)
C_03 = f32(0.3)
C_045 = f32(0.45)
C_1525 = f32(1.525)
SPLITS = [f32(0.36363637), f32(0.72727275), f32(0.90909094)]
OFFSETS = [f32(0.54545456), f32(0.8181818), f32(0.95454544)]
BOUNCE_ADD = [0.75, 0.9375, 0.984375]


def pow2(x):
    return f32(math.pow(2.0, x))


def sqrt(x):
    return f32(math.sqrt(x)) if x >= 0 else math.nan


def cos(x):
    return f32(math.cos(x)) if math.isfinite(x) else math.nan


def sin(x):
    return f32(math.sin(x)) if math.isfinite(x) else math.nan


def asin(x):
    return f32(math.asin(x)) if -1 <= x <= 1 else math.nan


def div(a, b):
    """Double division as the runtime does it: by zero gives an infinity or NaN."""
    if b == 0:
        if a == 0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def less(a, b):
    return not (math.isnan(a) or math.isnan(b)) and a < b


def u_in_out(t, d):
    return f32(div(t, d * 0.5))


def linear(t, b, c, d, s, p):
    return f32(div(c * t, d) + b)


def sine_in(t, b, c, d, s, p):
    u = f32(div(t, d))
    return f32(-c * cos(u * HALF_PI) + c + b)


def sine_out(t, b, c, d, s, p):
    u = f32(div(t, d))
    return f32(c * sin(u * HALF_PI) + b)


def sine_in_out(t, b, c, d, s, p):
    return f32(-c * 0.5 * (cos(div(PI * t, d)) - 1) + b)


def quad_in(t, b, c, d, s, p):
    u = f32(div(t, d))
    return f32(c * u * u + b)


def quad_out(t, b, c, d, s, p):
    u = f32(div(t, d))
    return f32(-c * u * (u - 2) + b)


def quad_in_out(t, b, c, d, s, p):
    u = u_in_out(t, d)
    if less(u, 1):
        return f32(c * 0.5 * u * u + b)
    v = f32(u - 1)
    return f32(-c * 0.5 * (v * (v - 2) - 1) + b)


def power_family(n):
    """In, out and in-out of u**n (cubic 3, quartic 4, quintic 5), the sign of
    the out and in-out second branches alternating with n as the formulas do."""
    def product(x):
        r = x
        for _ in range(n - 1):
            r = r * x
        return r

    def ease_in(t, b, c, d, s, p):
        u = f32(div(t, d))
        r = c
        for _ in range(n):
            r = r * u
        return f32(r + b)

    def ease_out(t, b, c, d, s, p):
        v = f32(f32(div(t, d)) - 1)
        if n % 2:
            return f32(c * (product(v) + 1) + b)
        return f32(-c * (product(v) - 1) + b)

    def ease_in_out(t, b, c, d, s, p):
        u = u_in_out(t, d)
        if less(u, 1):
            r = c * 0.5
            for _ in range(n):
                r = r * u
            return f32(r + b)
        v = f32(u - 2)
        if n % 2:
            return f32(c * 0.5 * (product(v) + 2) + b)
        return f32(-c * 0.5 * (product(v) - 2) + b)

    return ease_in, ease_out, ease_in_out


def expo_in(t, b, c, d, s, p):
    if t == 0:
        return b
    u = f32(div(t, d))
    return f32(c * pow2(10.0 * (u - 1)) + b - c * C_0001)


def expo_out(t, b, c, d, s, p):
    if t == d:
        return f32(b + c)
    return f32(c * (1 - pow2(div(-10.0 * t, d))) + b)


def expo_in_out(t, b, c, d, s, p):
    if t == 0:
        return b
    if t == d:
        return f32(b + c)
    u = u_in_out(t, d)
    if less(u, 1):
        return f32(c * 0.5 * pow2(10.0 * (u - 1)) + b)
    return f32(c * 0.5 * (2 - pow2(-10.0 * (u - 1))) + b)


def circ_in(t, b, c, d, s, p):
    u = f32(div(t, d))
    return f32(-c * (sqrt(1 - u * u) - 1) + b)


def circ_out(t, b, c, d, s, p):
    v = f32(f32(div(t, d)) - 1)
    return f32(c * sqrt(1 - v * v) + b)


def circ_in_out(t, b, c, d, s, p):
    u = u_in_out(t, d)
    if less(u, 1):
        return f32(-c * 0.5 * (sqrt(1 - u * u) - 1) + b)
    v = f32(u - 2)
    return f32(c * 0.5 * (sqrt(1 - v * v) + 1) + b)


def elastic_shape(c, a, p):
    """The amplitude and phase shift: a below |c| becomes c."""
    if a == 0 or (0 < c and less(a, c)) or (c < 0 and less(a, -c)):
        return c, f32(p / 4)
    return a, f32(p / TWO_PI * asin(div(c, a)))


def elastic_in(t, b, c, d, a, p):
    if t == 0:
        return b
    u = f32(div(t, d))
    if u == 1:
        return f32(b + c)
    if p == 0:
        p = f32(d * C_03)
    a, q = elastic_shape(c, a, p)
    v = f32(u - 1)
    return f32(-(a * pow2(10.0 * v) * sin(div((v * d - q) * TWO_PI, p))) + b)


def elastic_out(t, b, c, d, a, p):
    if t == 0:
        return b
    u = f32(div(t, d))
    if u == 1:
        return f32(b + c)
    if p == 0:
        p = f32(d * C_03)
    a, q = elastic_shape(c, a, p)
    return f32(a * pow2(-10.0 * u) * sin(div((u * d - q) * TWO_PI, p)) + c + b)


def elastic_in_out(t, b, c, d, a, p):
    if t == 0:
        return b
    u = u_in_out(t, d)
    if u == 2:
        return f32(b + c)
    if p == 0:
        p = f32(d * C_045)
    a, q = elastic_shape(c, a, p)
    v = f32(u - 1)
    if less(u, 1):
        return f32(-0.5 * (a * pow2(10.0 * v) * sin(div((v * d - q) * TWO_PI, p))) + b)
    return f32(a * pow2(-10.0 * v) * sin(div((v * d - q) * TWO_PI, p)) * 0.5 + c + b)


def back_in(t, b, c, d, s, p):
    u = f32(div(t, d))
    return f32(c * u * u * ((s + 1) * u - s) + b)


def back_out(t, b, c, d, s, p):
    v = f32(f32(div(t, d)) - 1)
    return f32(c * (v * v * ((s + 1) * v + s) + 1) + b)


def back_in_out(t, b, c, d, s, p):
    w = f32(s * C_1525)
    u = u_in_out(t, d)
    if less(u, 1):
        return f32(c * 0.5 * (u * u * ((w + 1) * u - w)) + b)
    v = f32(u - 2)
    return f32(c / 2 * (v * v * ((w + 1) * v + w) + 2) + b)


def bounce_out(t, b, c, d, s, p):
    u = f32(div(t, d))
    if less(u, SPLITS[0]):
        return f32(c * (7.5625 * u * u) + b)
    for split, offset, add in zip(SPLITS[1:] + [None], OFFSETS, BOUNCE_ADD):
        if split is None or less(u, split):
            v = f32(u - offset)
            return f32(c * (7.5625 * v * v + add) + b)


def bounce_in(t, b, c, d, s, p):
    return f32(c - bounce_out(f32(d - t), 0, c, d, -1, -1) + b)


def bounce_in_out(t, b, c, d, s, p):
    if less(t, d * 0.5):
        return f32(bounce_in(f32(t * 2), 0, c, d, -1, -1) * 0.5 + b)
    return f32(bounce_out(f32(t * 2 - d), 0, c, d, -1, -1) * 0.5 + c * 0.5 + b)


cubic = power_family(3)
quartic = power_family(4)
quintic = power_family(5)
FAMILIES = [
    (sine_in, sine_out, sine_in_out),
    (quad_in, quad_out, quad_in_out),
    cubic, quartic, quintic,
    (expo_in, expo_out, expo_in_out),
    (circ_in, circ_out, circ_in_out),
    (elastic_in, elastic_out, elastic_in_out),
    (back_in, back_out, back_in_out),
    (bounce_in, bounce_out, bounce_in_out),
    # The second fifth-power family: the quintic formulas again.
    quintic,
]
# Families whose values pass through a sine or cosine.
TRIGONOMETRIC = {0, 7}


def table():
    """kind -> (ease, inverse or None, family index or None), for kinds 1-30 and 32-34."""
    entries = {}
    for index, (ease_in, ease_out, ease_in_out) in enumerate(FAMILIES):
        first = 1 + 3 * index + (1 if index == 10 else 0)
        entries[first] = (ease_in, ease_out, index)
        entries[first + 1] = (ease_out, ease_in, index)
        entries[first + 2] = (ease_in_out, None, index)
    return entries


TABLE = table()


def entry(kind):
    return TABLE.get(kind, (linear, None, None))


def ulps_apart(a, b):
    def ordered(x):
        n = bits_of(x)
        return n if n < 0x80000000 else 0x80000000 - n
    return abs(ordered(a) - ordered(b))


def check(lines):
    failures = []
    values = {}
    checked = 0
    for line in lines:
        words = line.split()
        if len(words) != 9 or words[0] not in ("ease", "inverse"):
            continue
        name, kind = words[0], int(words[1])
        b, c, d, s, p, t, got = (from_bits(w) for w in words[2:])
        ease, inverse, family = entry(kind)
        function = ease if name == "ease" else inverse
        if function is None:
            failures.append("%s: kind %d has no inverse" % (line, kind))
            continue
        want = function(t, b, c, d, s, p)
        values[(name, kind, words[2], words[3], words[4], words[5], words[6], words[7])] = words[8]
        checked += 1
        if math.isnan(want) and math.isnan(got):
            continue
        if math.isnan(want) != math.isnan(got):
            failures.append("%s: expected %r" % (line, want))
            continue
        apart = ulps_apart(want, got)
        if apart == 0 or (apart == 1 and family in TRIGONOMETRIC):
            continue
        failures.append("%s: got %r, expected %r (%d units apart)" % (line, got, want, apart))
    # The fifth-power kinds equal the quintic ones, and the linear kinds each other.
    for key, value in values.items():
        name, kind = key[0], key[1]
        twins = []
        if 13 <= kind <= 15:
            twins.append((name, kind + 19) + key[2:])
        if kind in (31, 35, -1):
            twins.append(("ease", 0) + key[2:])
        for twin in twins:
            if twin in values and values[twin] != value and not (
                    math.isnan(from_bits(value)) and math.isnan(from_bits(values[twin]))):
                failures.append("kind %d and kind %d differ at %s" % (kind, twin[1], " ".join(key[2:])))
    for kind in list(range(-1, 36)):
        if not any(key[1] == kind and key[0] == "ease" for key in values):
            failures.append("no lines of kind %d" % kind)
    return checked, failures


def check_remainders(lines):
    """Each remainder line against C's fmod over the same float total and
    duration, bit for bit (NaN for any NaN)."""
    failures = []
    checked = 0
    for line in lines:
        words = line.split()
        if len(words) != 4 or words[0] != "remainder":
            continue
        total, duration = from_bits(words[1]), from_bits(words[2])
        got = struct.unpack("<d", struct.pack("<Q", int(words[3], 16)))[0]
        try:
            want = math.fmod(total, duration)
        except ValueError:
            want = math.nan
        checked += 1
        if math.isnan(want) and math.isnan(got):
            continue
        if struct.pack("<d", want) != struct.pack("<d", got):
            failures.append("%s: got %r, expected %r" % (line, got, want))
    return checked, failures


def main():
    with open(sys.argv[1]) as source:
        lines = source.read().splitlines()
    checked, failures = check(lines)
    remainders, remainder_failures = check_remainders(lines)
    checked += remainders
    failures += remainder_failures
    if len(sys.argv) > 2:
        with open(sys.argv[2]) as source:
            other = [line for line in source.read().splitlines() if line.startswith(("ease ", "inverse "))]
        mine = [line for line in lines if line.startswith(("ease ", "inverse "))]
        if mine != other:
            differing = [i for i, (x, y) in enumerate(zip(mine, other)) if x != y]
            failures.append("the two runs differ: %d and %d lines, first difference at line %s" % (
                len(mine), len(other), differing[0] if differing else min(len(mine), len(other))))
    for failure in failures[:40]:
        print(failure)
    print("ease table: %d lines checked, %d failures" % (checked, len(failures)))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
