"""Single-precision arithmetic for the particle model: every result is
rounded to the nearest float through struct, as the engine's float code
rounds each operation (a double holds a float operation's exact result
before that rounding, so +, -, *, / and sqrt round the same way)."""

import math
import struct

_FLOAT = struct.Struct("<f")
_BITS = struct.Struct("<I")


def f(x):
    return _FLOAT.unpack(_FLOAT.pack(x))[0]


def from_bits(bits):
    return _FLOAT.unpack(_BITS.pack(bits & 0xFFFFFFFF))[0]


def bits(x):
    return _BITS.unpack(_FLOAT.pack(x))[0]


def add(a, b):
    return f(a + b)


def sub(a, b):
    return f(a - b)


def mul(a, b):
    return f(a * b)


def div(a, b):
    if b == 0.0:
        if a == 0.0 or a != a:
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return f(a / b)


def sqrt(a):
    return f(math.sqrt(a)) if a >= 0.0 else math.nan


def cos(a):
    return f(math.cos(a))


def sin(a):
    return f(math.sin(a))


def powf(a, b):
    return f(math.pow(a, b))


def fmod(a, b):
    return f(math.fmod(a, b))


def ceil(a):
    return f(math.ceil(a))


def floor(a):
    return f(math.floor(a))


def clamp(x, low, high):
    return low if x < low else high if x > high else x


# Vectors are tuples of three floats.
def vadd(a, b):
    return (f(a[0] + b[0]), f(a[1] + b[1]), f(a[2] + b[2]))


def vsub(a, b):
    return (f(a[0] - b[0]), f(a[1] - b[1]), f(a[2] - b[2]))


def vscale(a, s):
    return (f(a[0] * s), f(a[1] * s), f(a[2] * s))


def vdiv(a, s):
    return (div(a[0], s), div(a[1], s), div(a[2], s))


def vmul(a, b):
    return (f(a[0] * b[0]), f(a[1] * b[1]), f(a[2] * b[2]))


def dot(a, b):
    return f(f(f(a[0] * b[0]) + f(a[1] * b[1])) + f(a[2] * b[2]))


def magnitude(a):
    return sqrt(dot(a, a))


def cross(a, b):
    return (f(f(a[1] * b[2]) - f(a[2] * b[1])), f(f(a[2] * b[0]) - f(a[0] * b[2])),
            f(f(a[0] * b[1]) - f(a[1] * b[0])))


ZERO = (0.0, 0.0, 0.0)
