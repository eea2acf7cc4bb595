"""The probes' tagged values, read back in Python, and how they compare.

A probe writes a decoded value as ["n"], ["s", text], ["b", bool],
["i", "digits"], ["f", "16 hex digits of the float's bits"], ["a", [items]]
or ["o", [[key, value], ...]]. Objects become lists of (key, value) pairs,
so member order counts; integers and floats stay apart.
"""

import struct


def untag(tree):
    kind = tree[0]
    if kind == "n":
        return None
    if kind in ("s", "b"):
        return tree[1]
    if kind == "i":
        return int(tree[1])
    if kind == "f":
        return struct.unpack(">d", bytes.fromhex(tree[1]))[0]
    if kind == "a":
        return [untag(item) for item in tree[1]]
    if kind == "o":
        return [(key, untag(value)) for key, value in tree[1]]
    raise ValueError("unknown tag %r" % kind)


def ordered(value):
    """Python's value with objects as member lists."""
    if isinstance(value, dict):
        return [(key, ordered(item)) for key, item in value.items()]
    if isinstance(value, list):
        return [ordered(item) for item in value]
    return value


def same(a, b, numbers_apart=True, digits=None):
    """Equal values; floats bit for bit, or to `digits` significant digits of a."""
    if isinstance(a, bool) or isinstance(b, bool):
        return type(a) is type(b) and a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        if numbers_apart and type(a) is not type(b):
            return False
        if digits and isinstance(b, float):
            return float("%.*g" % (digits, a)) == b
        if isinstance(a, float) and isinstance(b, float):
            return struct.pack(">d", a) == struct.pack(">d", b)
        return a == b
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y, numbers_apart, digits) for x, y in zip(a, b))
    if isinstance(a, tuple) and isinstance(b, tuple):
        return a[0] == b[0] and same(a[1], b[1], numbers_apart, digits)
    return type(a) is type(b) and a == b
